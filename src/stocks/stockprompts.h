#pragma once

#include <QString>

#include <functional>

// How the portfolio book tells and asks the user; the stock window passes
// ShowInfo and AskOkCancel. Without handlers nothing is shown and every
// question is answered no.
struct StockPrompts
{
    std::function<void(const QString &text)> info;
    std::function<bool(const QString &question)> ask;

    void tell(const QString &text) const
    {
        if (info)
            info(text);
    }
    [[nodiscard]] bool agrees(const QString &question) const { return ask && ask(question); }
};
