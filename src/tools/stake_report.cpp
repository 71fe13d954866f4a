#include "tools/stake_report.h"

#include "common/workbook_file.h"

#include <xlsxwriter.h>

namespace {

// This and kBorderColour are palette indexes that must go through paletteColour; the constants
// after them are RGB values for colour() directly.
constexpr int kTitleFill = 37;    // pale blue
constexpr int kBorderColour = 16; // grey 50 %
constexpr quint32 kGreen = 0x008000;
constexpr quint32 kNavy = 0x000080;
constexpr quint32 kGrey = 0x808080;
constexpr quint32 kBlack = 0x000000;

lxw_color_t colour(quint32 rgb)
{
    return lxw_color_t(rgb & 0xFFFFFF);
}

// One cell format: 宋体, centred both ways, with the grey border.
lxw_format *cellFormat(lxw_workbook *book, quint32 text, bool bold, double size = 12, int fill = 0)
{
    // The workbook owns the format and frees it when it is closed, so nothing here may free it.
    lxw_format *f = workbook_add_format(book);
    format_set_font_name(f, "宋体");
    format_set_font_size(f, size);
    format_set_font_color(f, colour(text));
    if (bold)
        format_set_bold(f);
    // Fill 0 means no background, so the pattern is left unset. Without the solid pattern, the
    // background colour would not be a plain fill.
    if (fill > 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, colour(paletteColour(fill)));
    }
    // The library stores horizontal and vertical alignment separately, so the second call does not
    // undo the first.
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_border_color(f, colour(paletteColour(kBorderColour)));
    return f;
}

QByteArray utf8(const QString &text)
{
    // The array must outlive the pointer taken from it. Callers use constData() within the same
    // call, where the temporary still exists; storing that pointer would leave it dangling.
    return text.toUtf8();
}

// Whole numbers as numbers; those a double cannot hold exactly as text.
void writeWhole(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, qint64 value, lxw_format *format)
{
    // 2^53 is 9007199254740992. Beyond it a double can no longer tell all neighbouring integers
    // apart, so a large total would show wrong digits. The bounds themselves are already written
    // as text.
    constexpr qint64 kExact = qint64(1) << 53;
    if (value > -kExact && value < kExact)
        worksheet_write_number(sheet, row, col, double(value), format);
    else
        worksheet_write_string(sheet, row, col, utf8(QString::number(value)).constData(), format);
}

} // namespace

quint32 paletteColour(int index)
{
    static constexpr quint32 palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, // 1-8
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, // 9-16
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, // 17-24
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, // 25-32
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, // 33-40
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, // 41-48
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, // 49-56
    };
    // The palette counts from 1 and the array from 0: index 37 reads palette[36], 0x99CCFF. The
    // range test also keeps 0 and negative indexes from reading outside the array.
    return index >= 1 && index <= 56 ? palette[index - 1] : 0x000000;
}

QString stakeReportTitle(const QString &lotteryName)
{
    const QString name = lotteryName.trimmed();
    const QString title = QStringLiteral("倍投计划表");
    return name.isEmpty() ? title : name + u' ' + title;
}

Status writeStakeReport(const QString &path, const QString &lotteryName, const StakeSettings &settings,
                        const QList<StakeRow> &rows)
{
    return writeWorkbookFile(path, QStringLiteral(".stake"), [&](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "test");

        worksheet_set_default_row(sheet, 18.75, LXW_FALSE);
        worksheet_set_column(sheet, 0, 1, 5.38, nullptr);
        worksheet_set_column(sheet, 2, 4, 9.63, nullptr);
        worksheet_set_column(sheet, 5, 5, 5.38, nullptr);
        worksheet_set_column(sheet, 6, 6, 7.5, nullptr);
        worksheet_set_column(sheet, 7, LXW_COL_MAX - 1, 7, nullptr);
        worksheet_set_row(sheet, 0, 22.5, nullptr);
        worksheet_set_footer(sheet, utf8(QStringLiteral("&RNumyra 彩票分析软件 倍投计划表")).constData());

        lxw_format *title = cellFormat(book, kGreen, true, 18, kTitleFill);
        lxw_format *caption = cellFormat(book, kNavy, true, 12, kTitleFill);
        lxw_format *issue = cellFormat(book, kGrey, false);
        lxw_format *value = cellFormat(book, kBlack, true);
        lxw_format *label = cellFormat(book, kGreen, true);
        lxw_format *plain = cellFormat(book, kBlack, false);

        worksheet_merge_range(sheet, 0, 0, 0, 6, utf8(stakeReportTitle(lotteryName)).constData(), title);
        const QStringList captions = {QStringLiteral("期数"),     QStringLiteral("倍数"),
                                      QStringLiteral("当期投入"), QStringLiteral("累计投入"),
                                      QStringLiteral("中奖奖金"), QStringLiteral("利润"),
                                      QStringLiteral("利润率")};
        for (int c = 0; c < captions.size(); ++c)
            worksheet_write_string(sheet, 1, lxw_col_t(c), utf8(captions[c]).constData(), caption);
        lxw_row_t r = 2;
        for (const StakeRow &row : rows) {
            writeWhole(sheet, r, 0, row.issue, issue);
            writeWhole(sheet, r, 1, row.multiple, value);
            writeWhole(sheet, r, 2, row.cost, value);
            writeWhole(sheet, r, 3, row.total, value);
            writeWhole(sheet, r, 4, row.prize, value);
            writeWhole(sheet, r, 5, row.profit, value);
            worksheet_write_string(sheet, r, 6, utf8(row.rate).constData(), value);
            ++r;
        }
        // The settings, one empty row below the plan.
        const lxw_row_t n = lxw_row_t(rows.size()) + 3; // the sheet's row rows + 4, counted from 0
        const auto text = [&](lxw_row_t row, lxw_col_t col, const QString &s, lxw_format *f) {
            worksheet_write_string(sheet, row, col, utf8(s).constData(), f);
        };
        worksheet_merge_range(sheet, n, 0, n, 1, "当期投入:", label);
        text(n, 2, QString::number(settings.cost) + QStringLiteral("元"), plain);
        text(n, 3, QStringLiteral("中奖奖金:"), label);
        text(n, 4, QString::number(settings.prize) + QStringLiteral("元"), plain);
        worksheet_merge_range(sheet, n + 1, 0, n + 1, 1, "起始倍数:", label);
        text(n + 1, 2, QString::number(settings.startMultiple) + QStringLiteral("倍"), plain);
        text(n + 1, 3, QStringLiteral("倍投期数:"), label);
        text(n + 1, 4, QString::number(settings.issues) + QStringLiteral("期"), plain);
        worksheet_merge_range(sheet, n + 2, 0, n + 2, 1, "中奖利润率:", label);
        text(n + 2, 2, QStringLiteral(">=") + QString::number(settings.rate) + u'%', plain);
    });
}
