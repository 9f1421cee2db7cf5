#pragma once

#include <QIcon>

// The image of an item of the place lists: the first character of its caption
// on a tile whose colour the image number chooses.
[[nodiscard]] QIcon placeBadge(const QString &caption, int image);
