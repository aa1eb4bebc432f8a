#include "pagestate.h"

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
    m_saved = storedFields();
}

bool PageState::isSaved() const
{
    return record_tag == u"Y" && storedFields() == m_saved;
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

void InitSharedState(SharedState &shared)
{
    shared.VersionText = Version.toString();
    shared.lastReport.HighlightStart = 0;
    shared.wordCharacters.fill();
}

void ResetPage(PageState &page, SharedState &shared)
{
    page.soluce.clear();
    page.lettres.clear();
    page.setPropal(QString());
    page.lettres_restantes = QStringLiteral("0");
    shared.letterCounts.reset();
}

void ResetCounts(SharedState &shared)
{
    shared.letterCounts.reset();
}

} // namespace brelu
