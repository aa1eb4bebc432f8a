#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace brelu {

// The text of a count that counts nothing: a new page's counts, those an
// initialisation or a cleared page starts from, and what a stored count that
// is no number other than zero loads as.
inline constexpr QStringView EmptyCount = u"0";

// The page's fields, named after the controls that show them, and the one
// table of them, PageFieldTable, with where the page file keeps each. The
// page state, the store's statements, the recovery copy, the undo steps and
// the tests walk that table: a new field is a member and a row here, and the
// control that shows it.
class PageFields
{
public:
    enum class Kind {
        Text,  // a new page's is ""; a stored value that cannot be read loads as "Vide"
        Count, // decimal text; a new page's is EmptyCount, as is any stored value
               // that is no number other than zero
    };

    // One row of the table.
    struct Field
    {
        // The field's name, which is that of the control that shows it.
        QStringView name;
        QString PageFields::*member;
        Kind kind;
        // The page file's table that keeps the field, in one record, and its
        // column there; "" for a field the file does not keep.
        QStringView table;
        QStringView column;

        constexpr bool isStored() const { return !table.isEmpty(); }
    };

    QString ref;     // reference text
    QString soluce;  // found text: ref with unfound letters as MaskChar
    QString lettres; // letter pool: "A C TT "
    // Letters still to place, decimal text.
    QString lettres_restantes = EmptyCount.toString();
    // Letters revealed by the last generation, decimal text.
    QString lettres_trouvées = EmptyCount.toString();

    // The proposal: the plain text of the rich-text field.
    const QString &propal() const { return m_propal; }
    // Writing the text the field already holds is no change: a mere visit of
    // the field, or colouring a word, keeps the text that the page shares with
    // its undo steps.
    void setPropal(const QString &text);

    // Every field in the window's order, which is also that of the page
    // file's columns and of a recovery copy's body. A copy holds its fields
    // in this order, so a new field goes last: a copy written before it
    // lacks only that one.
    static constexpr auto table()
    {
        return std::array{
            Field{u"ref", &PageFields::ref, Kind::Text, u"données", u"base"},
            Field{u"soluce", &PageFields::soluce, Kind::Text, u"données", u"result"},
            Field{u"propal", &PageFields::m_propal, Kind::Text, u"données", u"propal"},
            Field{u"lettres", &PageFields::lettres, Kind::Text, u"données", u"lettres"},
            Field{u"lettres_restantes", &PageFields::lettres_restantes, Kind::Count, u"compteurs",
                  u"nb_lettres"},
            Field{u"lettres_trouvées", &PageFields::lettres_trouvées, Kind::Count, {}, {}},
        };
    }

    const QString &field(const Field &field) const { return this->*field.member; }
    // Writes one field: the proposal through setPropal, the others as given.
    void setField(const Field &field, const QString &text);
    // Writes every field of from into this page, as setField does.
    void setFields(const PageFields &from);

    bool operator==(const PageFields &) const = default;

private:
    QString m_propal;
};

inline constexpr auto PageFieldTable = PageFields::table();
inline constexpr qsizetype PageFieldCount = qsizetype(PageFieldTable.size());

// The row of PageFieldTable named name; nullptr when there is none.
constexpr const PageFields::Field *PageFieldNamed(QStringView name)
{
    for (const PageFields::Field &field : PageFieldTable) {
        if (field.name.size() != name.size())
            continue;
        qsizetype i = 0;
        while (i < name.size() && field.name.utf16()[i] == name.utf16()[i])
            ++i;
        if (i == name.size())
            return &field;
    }
    return nullptr;
}

// How many fields are texts (Kind::Text): each has a text box of its name.
inline constexpr std::size_t PageTextFieldCount = [] {
    std::size_t count = 0;
    for (const PageFields::Field &field : PageFieldTable)
        count += field.kind == PageFields::Kind::Text;
    return count;
}();

// Whether a and b hold the same stored fields: the page file tells them apart
// in nothing.
bool SameStoredFields(const PageFields &a, const PageFields &b);

} // namespace brelu
