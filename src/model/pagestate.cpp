#include "pagestate.h"

namespace brelu {

void PageState::markInFile()
{
    m_inFile = *this;
    m_baremeInFile = bareme;
    journal.markInFile();
    archive.markInFile();
}

void PageState::loadBareme(const Bareme &stored)
{
    bareme = stored;
    m_baremeInFile = stored;
}

bool PageState::isInFile() const
{
    return SameStoredFields(*this, m_inFile) && bareme == m_baremeInFile && journal.isInFile() &&
           archive.isInFile();
}

qint64 CountValue(QStringView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

bool IsNonZeroNumber(QStringView text)
{
    // A plain scan rather than a pattern: the count is read at each start, and
    // a compiled pattern would cost the start-up more than the rest of the read.
    const QStringView number = text.trimmed();
    qsizetype at = 0;
    bool nonZero = false;
    // The digits from at on, ASCII ones only; how many were read.
    const auto digits = [&](bool mantissa) {
        const qsizetype from = at;
        for (; at < number.size() && number[at] >= u'0' && number[at] <= u'9'; ++at)
            nonZero = nonZero || (mantissa && number[at] != u'0');
        return at - from;
    };
    const auto skip = [&](QStringView oneOf) {
        if (at < number.size() && oneOf.contains(number[at]))
            ++at;
    };

    skip(u"+-");
    qsizetype mantissaDigits = digits(true);
    if (at < number.size() && number[at] == u'.') {
        ++at;
        mantissaDigits += digits(true);
    }
    if (mantissaDigits == 0) // «», «.», «e3»
        return false;
    if (at < number.size() && (number[at] == u'e' || number[at] == u'E')) {
        ++at;
        skip(u"+-");
        if (digits(false) == 0)
            return false;
    }
    // A zero mantissa is zero whatever the exponent.
    return at == number.size() && nonZero;
}

void ResetPage(PageState &page)
{
    page.soluce.clear();
    page.lettres.clear();
    page.setPropal(QString());
    page.lettres_restantes = EmptyCount.toString();
}

} // namespace brelu
