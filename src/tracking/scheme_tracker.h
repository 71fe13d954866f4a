#pragma once

#include "common/grid_data.h"
#include "common/result.h"
#include "tracking/tracking.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

// The tracked schemes and their figures, kept up to date: the list file in
// the data folder, read when first asked for and written (atomically) on
// every change; a list file that cannot be read is never written over, and
// adding or removing is refused with its reason until it is mended.
//
// renew() makes every scheme's figures again on the draw grid the grid
// function gives. A short list is made at once; a longer one on a worker
// thread that works on copies (the schemes, the grid) and hands the
// figures back with a queued call, so the windows never wait. A renewal
// asked for while one runs starts again, with the newest grid, once it
// ends; the destructor waits for a worker still running.
class SchemeTracker : public QObject
{
    Q_OBJECT
  public:
    // Lists of at most this many schemes are made on the caller's thread.
    static constexpr int kInlineSchemes = 2;

    // listPath: the list file. grid: the main draw grid of the whole
    // history when a renewal starts; lottery: the lottery it shows (the
    // draws the following rows follow).
    SchemeTracker(QString listPath, std::function<GridData()> grid, std::function<QString()> lottery = {},
                  QObject *parent = nullptr);
    ~SchemeTracker() override;

    const QString &listPath() const { return m_listPath; }
    // The list as read (empty until load()); listError() is why it could
    // not be read, empty when it could.
    const QList<Tracking::TrackedScheme> &schemes() const { return m_schemes; }
    const QString &listError() const { return m_listError; }
    // Reads the list file again (the first use does it by itself).
    void load();

    // Adds a scheme (its path made absolute) and writes the list; refuses
    // a path already tracked, and any change while the list file cannot be
    // read. Renews the figures on success.
    Status add(const Tracking::TrackedScheme &scheme);
    // Removes the scheme at index and writes the list.
    Status remove(int index);

    // The figures of the last renewal, in the order of schemes() as it was
    // then; empty before the first.
    const QList<Tracking::SchemeFigures> &figures() const { return m_figures; }
    bool isRenewing() const { return m_worker != nullptr; }
    // The status bar's note of the last renewal (Tracking::noteText).
    QString note() const { return Tracking::noteText(m_figures); }

    void renew();

  signals:
    void listChanged();
    // A renewal ended: figures() and note() are new.
    void figuresChanged();

  private:
    void ensureLoaded();
    void workerFinished();

    QString m_listPath;
    std::function<GridData()> m_grid;
    std::function<QString()> m_lottery;
    bool m_loaded = false;
    QList<Tracking::TrackedScheme> m_schemes;
    QString m_listError;
    QList<Tracking::SchemeFigures> m_figures;
    QThread *m_worker = nullptr;
    std::shared_ptr<QList<Tracking::SchemeFigures>> m_workerOut;
    bool m_renewAgain = false;
};
