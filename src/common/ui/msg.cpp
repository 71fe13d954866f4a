#include "common/ui/msg.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace Msg {

namespace {
Handler *g_handler = nullptr;
QPointer<QWidget> g_splash;

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: return QMessageBox::NoIcon;
    default: return QMessageBox::Information;
    }
}

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() && !isHan(c);
}

// Punctuation a line may end with, and punctuation that opens what follows.
bool closes(QChar c)
{
    return QStringView(u"，。：；！？、,.:;!?)）」』”’》】").contains(c);
}

bool opens(QChar c)
{
    return QStringView(u"（(「『“‘《【").contains(c);
}

// Whether a line may break before text[i] (after the blanks before it).
bool breakBefore(const QString &text, qsizetype i)
{
    qsizetype before = i - 1;
    while (before >= 0 && text.at(before).isSpace())
        --before;
    if (before < 0 || text.at(i).isSpace())
        return false;
    const QChar a = text.at(before);
    const QChar b = text.at(i);
    const bool blank = before < i - 1;
    if (closes(b) || opens(a))
        return false;
    // A number and its measure word stay together, blank or not; so do
    // "1.5", "a,b" and other runs of ASCII without a blank.
    if (a.isDigit() && isHan(b))
        return false;
    if (!blank && a.unicode() < 128 && isWordChar(b))
        return false;
    if (blank || closes(a) || opens(b))
        return true;
    return isHan(a) || isHan(b) ? !(isWordChar(a) && isWordChar(b)) : false;
}

// Lines of at most limit pixels from the pieces, each piece on the line it
// starts (a piece wider than limit alone on its line).
QStringList fillLines(const QStringList &pieces, const QFontMetrics &fm, int limit)
{
    QStringList lines;
    QString line;
    for (const QString &piece : pieces) {
        const QString joined = line + piece;
        if (!line.isEmpty() && fm.horizontalAdvance(joined.trimmed()) > limit) {
            lines.append(line.trimmed());
            line = piece;
        } else {
            line = joined;
        }
    }
    if (!line.trimmed().isEmpty())
        lines.append(line.trimmed());
    return lines;
}

QString layoutParagraph(const QString &paragraph, const QFontMetrics &fm, int maxWidth)
{
    const int width = fm.horizontalAdvance(paragraph);
    if (width <= maxWidth)
        return paragraph;
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 1; i < paragraph.size(); ++i)
        if (breakBefore(paragraph, i)) {
            pieces.append(paragraph.sliced(start, i - start));
            start = i;
        }
    pieces.append(paragraph.sliced(start));
    // The fewest lines that fit, then as even as they go: the narrowest
    // limit that still needs no more lines.
    const QStringList widest = fillLines(pieces, fm, maxWidth);
    const int count = int(widest.size());
    int low = std::min(maxWidth, width / count);
    int high = maxWidth;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (fillLines(pieces, fm, mid).size() <= count)
            high = mid;
        else
            low = mid + 1;
    }
    return fillLines(pieces, fm, high).join(u'\n');
}

bool showBox(QWidget *parent, Icon icon, const QString &caption, const QString &text, Buttons buttons)
{
    if (QWidget *splash = g_splash.data()) {
        g_splash = nullptr;
        splash->close();
    }
    if (g_handler)
        return g_handler->show(parent, icon, caption, text, buttons);
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
    // Plain text always: a message often quotes a file or a server (a draw
    // line, an answer's reason), and "<b>" there must not turn the box into
    // rich text. The program's own messages carry no markup.
    box.setTextFormat(Qt::PlainText);
    // Qt wraps a long text wherever its width runs out, which can leave a
    // word alone on the last line; the lines are laid out here instead,
    // narrow enough that Qt keeps them as they are.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
        box.setText(layoutLines(text, label->fontMetrics(), std::clamp(screenWidth / 2 - 120, 200, 380)));
    }
    // The texts are set here rather than left to Qt's translations, so that
    // the buttons read Chinese even where those are not installed.
    const auto add = [&box](QMessageBox::StandardButton which, const QString &label) {
        box.addButton(which)->setText(label);
    };
    QMessageBox::StandardButton yes = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok: add(QMessageBox::Ok, QStringLiteral("确定")); break;
    case Buttons::YesNo:
        yes = QMessageBox::Yes;
        add(QMessageBox::Yes, QStringLiteral("是"));
        add(QMessageBox::No, QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::No);
        break;
    case Buttons::OkCancel:
        add(QMessageBox::Ok, QStringLiteral("确定"));
        add(QMessageBox::Cancel, QStringLiteral("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    const int answer = box.exec();
    return buttons == Buttons::Ok || answer == yes;
}
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

void setSplash(QWidget *splash)
{
    g_splash = splash;
}

QString layoutLines(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    QStringList out;
    for (const QString &paragraph : text.split(u'\n'))
        out.append(layoutParagraph(paragraph, metrics, maxWidth));
    return out.join(u'\n');
}

void info(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Information, caption, text, Buttons::Ok);
}

void warning(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Warning, caption, text, Buttons::Ok);
}

void critical(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Critical, caption, text, Buttons::Ok);
}

void plain(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::None, caption, text, Buttons::Ok);
}

bool question(QWidget *parent, const QString &text, const QString &caption, Buttons buttons)
{
    return showBox(parent, Icon::Question, caption, text, buttons);
}

} // namespace Msg

namespace Dialogs {

namespace {
Handler *g_handler = nullptr;
constexpr int kFileDialogWidth = 760;

// The dialog's 类型 column: Qt's own words ("Folder", "txt File") have no
// Chinese translation.
class ChineseFileTypes : public QFileIconProvider
{
  public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
};

// The dialog's 大小 and 修改日期 columns in Chinese ("1.21 kB", "2027/1/4
// 18:51"): Qt writes them in the system's locale, which is English ("KiB",
// "4 Jan") wherever LANG is C or English.
class ChineseFileDetails : public QIdentityProxyModel
{
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (index.column() == 1)
            return files->isDir(source) ? QString()
                                        : chinese.formattedDataSize(files->size(source), 2,
                                                                    QLocale::DataSizeTraditionalFormat);
        return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

// Qt's own dialog rather than the desktop's: a desktop dialog (GTK, portal)
// speaks the desktop's language and ignores our fonts, while Qt's is
// Chinese with the translations loaded at start; the labels set here keep
// it Chinese without them.
QString runFileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                      QFileDialog::AcceptMode mode)
{
    ChineseFileTypes types; // outlives the dialog that reads it
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new ChineseFileDetails(&dialog));
    // Room for every column: at Qt's 606 the size and the date were cut.
    dialog.resize(std::max(dialog.width(), kFileDialogWidth), dialog.height());
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(view->font());
        view->header()->resizeSection(0, metrics.horizontalAdvance(QStringLiteral("方案名称方案名称.txt")));
        view->header()->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1023.99 kB")) + 16);
        view->header()->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("2027/12/31 23:59")) + 16);
    }
    dialog.setAcceptMode(mode);
    const bool open = mode == QFileDialog::AcceptOpen;
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    dialog.setLabelText(QFileDialog::Accept, open ? QStringLiteral("打开") : QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler)
        return g_handler->openFile(parent, caption, dir, filter);
    return runFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler)
        return g_handler->saveFile(parent, caption, dir, filter);
    return runFileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave);
}

} // namespace Dialogs
