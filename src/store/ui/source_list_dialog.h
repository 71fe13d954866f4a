#pragma once

#include "store/draw_sources.h"
#include "store/draw_store.h"

#include <QDialog>

class DrawUpdate;
class IniFile;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct DrawUpdateReport;

// "数据源": the sources one lottery's draws come from, in order of trust.
// The player reorders, adds, mends and removes them and tries one (测试:
// fetched and compared with the stored draws, nothing stored); 确定 writes
// the list to the settings ([数据源], one key per lottery), 恢复默认 goes
// back to the built-in list. A site that changed its pages can so be
// mended without waiting for a release. The window also switches the
// refreshes Numyra runs by itself on and off (for every lottery).
class SourceListDialog : public QDialog
{
    Q_OBJECT
  public:
    SourceListDialog(IniFile *settings, DrawStore *store, QWidget *parent = nullptr);

    // Shows the sources of a lottery as the settings give them.
    void prepare(const LotteryInfo &lottery, const QString &dataServer);
    // The list as it stands in the window.
    const QList<DrawSource> &sources() const { return m_sources; }

    void moveUp();
    void moveDown();
    void addSource();
    void changeSource();
    void removeSource();
    void restoreDefaults();
    void testSource();
    void save();

  signals:
    // A trial ended; for tests.
    void testFinished();

  private:
    void showList(int current);
    void showSelected();
    // The source the edit line holds, or a box saying what is wrong.
    std::optional<DrawSource> editedSource();
    void onTested(const DrawUpdateReport &report);
    void reject() override;

    IniFile *m_settings;
    DrawStore *m_store;
    LotteryInfo m_lottery;
    QString m_dataServer;
    QList<DrawSource> m_sources;
    QListWidget *m_list = nullptr;
    QLineEdit *m_edit = nullptr;
    QPlainTextEdit *m_result = nullptr;
    QPushButton *m_testButton = nullptr;
    QCheckBox *m_autoRefresh = nullptr;
    DrawUpdate *m_trial = nullptr;
};
