/*
 * Judges each edit by the whole text's byte length as GbText counts it; a longer text is refused
 * as Invalid.
 */
#include "notebook/bytelimit.h"

#include "storage/gbtext.h"

TByteLimit::TByteLimit(int maxBytes, QObject *parent)
    : QValidator(parent)
    , m_maxBytes(maxBytes)
{
}

QValidator::State TByteLimit::validate(QString &input, int &) const
{
    return GbText::byteLength(input) <= m_maxBytes ? Acceptable : Invalid;
}
