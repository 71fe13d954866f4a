#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QMenu;
class QPushButton;
class NumberMemo;
class TF_VennorConvert;
struct VennorResult;

// The page "开奖号码": the draw numbers the generator (生成开奖号码) makes
// of the bet list, turned between straight and group numbers (组变单,
// 单变组) and handed on through 结果处理 or 转入暂存区.
class DrawNumberPage : public QWidget
{
    Q_OBJECT
  public:
    // vennor: the forecast a Vennor category adds; generator: the dialog
    // 生成开奖号码, asked for when it opens (it is made on its first use).
    DrawNumberPage(const VennorResult &vennor, std::function<TF_VennorConvert &()> generator,
                   QWidget *parent = nullptr);

    // 生成开奖号码: opens the generator over the page's window; its 生成
    // turns bets into the draw numbers of the chosen category.
    void generateFrom(const QStringList &bets);

  signals:
    // Numbers were made: the page wants to be shown.
    void showRequested();
    // 转入暂存区: the memo's numbers, to be named in the staging area.
    void stageRequested(const QStringList &numbers);
    void betNumbersOffered(const QStringList &words); // 结果过滤
    void printRequested(const QStringList &numbers);  // 打印

  private:
    bool generate(const QStringList &bets, int category);
    void showNumbers(const QStringList &numbers);
    void toStraight(); // 组变单
    void toGroup();    // 单变组
    void stage();      // 转入暂存区

    const VennorResult &m_vennor;
    std::function<TF_VennorConvert &()> m_generator;
    NumberMemo *m_memo = nullptr;
    QPushButton *m_menuButton = nullptr; // 结果处理
    QMenu *m_menu = nullptr;
};
