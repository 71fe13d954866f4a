#pragma once

#include <QPixmap>
#include <QWidget>

// The picture shown while the program starts. It sizes itself to
// "Image/login.jpg" of the program folder (without the picture it keeps
// its designed size) and closes when clicked; the main window removes it
// when the start is done. A message box of the start closes it first
// (Msg::setSplash): it stays on top and would hide the box.
class TF_LoginPic : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int kWidth = 543;
    static constexpr int kHeight = 317;

    explicit TF_LoginPic(const QString &appPath, QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }

  protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void FormShow();

    QString m_appPath;
    QPixmap m_picture;
    bool m_shown = false;
};
