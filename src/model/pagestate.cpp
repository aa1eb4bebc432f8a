#include "pagestate.h"

#include <QRegularExpression>

namespace brelu {

void PageState::setPropal(const QString &text)
{
    if (text == m_propal)
        return;
    m_propal = text;
    record_tag.clear();
}

void PageState::markSaved()
{
    record_tag = QStringLiteral("Y");
    m_inFile = storedFields();
}

void PageState::markLoaded()
{
    m_inFile = storedFields();
}

bool PageState::isSaved() const
{
    return record_tag == u"Y" && isInFile();
}

bool PageState::isInFile() const
{
    return storedFields() == m_inFile;
}

PageState::StoredFields PageState::storedFields() const
{
    return {ref, soluce, m_propal, lettres, lettres_restantes};
}

qint64 CountValue(QStringView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

bool IsNonZeroNumber(QStringView text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    // A zero mantissa is zero whatever the exponent.
    for (const QChar c : match.capturedView(1)) {
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

void ResetPage(PageState &page)
{
    page.soluce.clear();
    page.lettres.clear();
    page.setPropal(QString());
    page.lettres_restantes = QStringLiteral("0");
}

} // namespace brelu
