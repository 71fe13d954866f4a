#pragma once

#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;
class StringGrid;

// The small window that stays on top while a grid is shown full screen:
// its only way out is "退出全屏"; its own close box does nothing, so the
// user cannot lose the way back.
class FullScreenTool : public QWidget
{
    Q_OBJECT
  public:
    // Wide enough that the window manager's title bar shows "全屏显示"
    // whole beside its buttons (at 146 it read "全… 示").
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 70;

    explicit FullScreenTool(QDialog *fullScreen);

    QPushButton *exitButton() const { return m_exit; }
    // Lets the owner close the window when the full screen ends.
    void release();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    QPushButton *m_exit = nullptr;
    bool m_released = false;
};

// Moves grid out of its home container into a borderless window covering
// the screen (with picker kept on top of it when given) and shows that
// window modally with the tool window beside it. When it closes, the grid
// goes back to where it was in home (same place in home's layout) and the
// picker back to pickerHome. shown runs once the full-screen window is up
// (to place the picker by the grid's new cell positions). Returns when the
// full screen has ended.
void runFullScreen(StringGrid *grid, QWidget *home, QWidget *picker = nullptr, QWidget *pickerHome = nullptr,
                   const std::function<void()> &shown = {});
