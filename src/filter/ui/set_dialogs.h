#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;

// "大底交集": the name and Vennor category of a number set joining the
// intersection area. The same window, relabelled, names a set joining the
// staging area. Made once at start and reused: it keeps its last category
// between uses unless a command sets it; every command proposes the name.
class TF_Jiaoji_Frm : public QDialog
{
    Q_OBJECT
  public:
    explicit TF_Jiaoji_Frm(QWidget *parent = nullptr);

    // "D0".."D18" followed by the preset table names.
    static QStringList nameItems();

    // The name the box shows when it opens; Enter in the box confirms
    // what it shows, proposed or typed.
    void proposeName(const QString &name);
    // "共: n 注".
    void setCount(qsizetype count);
    // Staging: "转入暂存区", "名称", no category; back to "大底交集"
    // with category otherwise.
    void setStaging(bool staging);
    // Shows the dialog modally over the window that asks; true when the
    // user confirmed a name.
    bool ask(QWidget *over = nullptr);
    // The confirmed name, trimmed.
    const QString &name() const { return m_name; }
    QString categoryText() const;
    // The category shown (0 "开奖号码", k "Vennor" + k), and whether the
    // user may change it.
    void setCategory(int index);
    void setCategoryEnabled(bool enabled);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // 确定 and Enter: a name must be given.
    void confirm();
    // A category the user picks proposes its name ("D" + k).
    void categoryChosen(int index);

    QLabel *m_nameLabel = nullptr;
    QComboBox *m_nameCombo = nullptr;
    QLabel *m_categoryLabel = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QLabel *m_countLabel = nullptr;
    bool m_confirmed = false;
    QString m_name;
};

// "生成开奖号码": turns the bet list into draw numbers of a Vennor
// category. The filter window supplies what "生成" does; it answers
// whether the numbers were made, and only then the dialog closes.
class TF_VennorConvert : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int kWidth = 400;

    explicit TF_VennorConvert(QWidget *parent = nullptr);

    void setGenerate(std::function<bool(int category)> generate) { m_generate = std::move(generate); }

  private:
    // 生成: the chosen category to what the filter window supplied.
    void generateNumbers();

    QComboBox *m_categoryCombo = nullptr;
    std::function<bool(int)> m_generate;
};
