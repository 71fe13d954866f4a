#include "filter/condition_row.h"

#include "attributes/get_fun_class.h"

#include <algorithm>

QStringList Renumber_Conditions(qsizetype count)
{
    QStringList captions;
    captions.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        captions.append(QString::number(i));
    return captions;
}

QString rangeTextOf(const ConditionRow &row)
{
    // The third of the fields Split_Str keeps (those not blank), read in
    // place: every run of the filter asks it of every row.
    int kept = 0;
    const QStringView counts(row.counts);
    const char16_t *const end = counts.utf16() + counts.size();
    const char16_t *start = counts.utf16();
    for (const char16_t *p = start;; ++p) {
        if (p != end && *p != u'|')
            continue;
        if (std::any_of(start, p, [](char16_t c) { return c > 0x20; }) && ++kept == 3)
            return QStringView(start, p - start).toString();
        if (p == end)
            return QString();
        start = p + 1;
    }
}

VennorCategoryHit Find_Vennor_Category(const ConditionList &rows, int skipRow)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // skipRow is a 0-based index, whereas the returned rowNumber is 1-based.
        if (i == skipRow)
            continue;
        const std::optional<ConditionKind> kind = Kind_Of_Name(rows.at(i).name);
        // The empty test must come first, since an unrecognised name leaves no kind to
        // dereference.
        if (!kind || !kindFacts(*kind).carriesCategory())
            continue;
        const QString &content = rows.at(i).content;
        const qsizetype percent = content.indexOf(u'%');
        if (percent < 0)
            continue;
        QStringView after = QStringView(content).mid(percent + 1);
        const qsizetype amp = after.indexOf(u'&');
        // "%12&5" is cut to "12"; without "&" the whole tail must parse as a number.
        if (amp >= 0)
            after = after.left(amp);
        bool ok = false;
        const int category = after.trimmed().toInt(&ok);
        if (ok)
            return {category, int(i) + 1};
    }
    return {};
}
