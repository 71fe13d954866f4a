/*
 * Derives captions, tolerance text and the first readable Vennor category from the condition
 * list's text cells, holding no state between calls.
 */
#include "filter/condition_row.h"

#include "attributes/get_fun_class.h"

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
    const QStringList fields = Get_Fun_Class::Split_Str(QStringLiteral("|"), row.counts);
    // "3|1|1-2" gives "1-2"; the size check keeps at(2) in bounds on a short cell.
    return fields.size() >= 3 ? fields.at(2) : QString();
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
