#include "tracking/scheme_tracker.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

using Tracking::SchemeFigures;

SchemeTracker::SchemeTracker(QString listPath, std::function<GridData()> grid,
                             std::function<QString()> lottery, QObject *parent)
    : QObject(parent)
    , m_listPath(std::move(listPath))
    , m_grid(std::move(grid))
    , m_lottery(std::move(lottery))
{}

SchemeTracker::~SchemeTracker()
{
    // A thread object may not be destroyed while its thread runs; the
    // worker reads only its own copies and ends by itself.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void SchemeTracker::ensureLoaded()
{
    if (!m_loaded)
        load();
}

void SchemeTracker::load()
{
    m_loaded = true;
    Result<QList<Tracking::TrackedScheme>> read = Tracking::readTrackedList(m_listPath);
    if (read) {
        m_schemes = std::move(*read);
        m_listError.clear();
    } else {
        m_schemes.clear();
        m_listError = read.error();
    }
    emit listChanged();
}

Status SchemeTracker::add(const Tracking::TrackedScheme &scheme)
{
    ensureLoaded();
    if (!m_listError.isEmpty())
        return Failure(m_listError + QStringLiteral("；请先修复或移走这个文件，方案未加入跟踪"));
    Tracking::TrackedScheme added = scheme;
    added.path = QDir::cleanPath(QFileInfo(scheme.path).absoluteFilePath());
    if (added.name.trimmed().isEmpty())
        added.name = Tracking::schemeNameOf(added.path);
    added.name = added.name.trimmed();
    for (const Tracking::TrackedScheme &s : std::as_const(m_schemes))
        if (s.path == added.path)
            return Failure(
                QStringLiteral("方案 %1 已在跟踪列表中").arg(QDir::toNativeSeparators(added.path)));
    QList<Tracking::TrackedScheme> schemes = m_schemes;
    schemes.append(added);
    if (Status written = Tracking::writeTrackedList(m_listPath, schemes); !written)
        return written;
    m_schemes = std::move(schemes);
    emit listChanged();
    renew();
    return {};
}

Status SchemeTracker::remove(int index)
{
    ensureLoaded();
    if (!m_listError.isEmpty())
        return Failure(m_listError + QStringLiteral("；请先修复或移走这个文件"));
    if (index < 0 || index >= m_schemes.size())
        return Failure(QStringLiteral("请先选择要移除的方案"));
    QList<Tracking::TrackedScheme> schemes = m_schemes;
    schemes.removeAt(index);
    if (Status written = Tracking::writeTrackedList(m_listPath, schemes); !written)
        return written;
    m_schemes = std::move(schemes);
    // The figures follow the list at once: the removed scheme's row goes
    // without waiting for a renewal.
    if (index < m_figures.size())
        m_figures.removeAt(index);
    emit listChanged();
    emit figuresChanged();
    return {};
}

void SchemeTracker::renew()
{
    ensureLoaded();
    if (m_worker) {
        m_renewAgain = true;
        return;
    }
    const QList<Tracking::TrackedScheme> schemes = m_schemes;
    const GridData grid = m_grid ? m_grid() : GridData();
    Tracking::Options options;
    options.lottery = m_lottery ? m_lottery() : QString();
    if (schemes.size() <= kInlineSchemes) {
        m_figures = Tracking::figuresOfAll(schemes, grid, options);
        emit figuresChanged();
        return;
    }
    auto out = std::make_shared<QList<SchemeFigures>>();
    m_workerOut = out;
    m_worker = QThread::create(
        [out, schemes, grid, options] { *out = Tracking::figuresOfAll(schemes, grid, options); });
    connect(m_worker, &QThread::finished, this, &SchemeTracker::workerFinished);
    m_worker->start();
}

void SchemeTracker::workerFinished()
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_figures = std::move(*m_workerOut);
    m_workerOut.reset();
    // Figures of a list changed meanwhile would sit on the wrong rows.
    bool listMoved = m_figures.size() != m_schemes.size();
    for (qsizetype i = 0; !listMoved && i < m_figures.size(); ++i)
        listMoved = !(m_figures.at(i).scheme == m_schemes.at(i));
    if (m_renewAgain || listMoved) {
        m_renewAgain = false;
        renew(); // announces its figures when it ends
        return;
    }
    emit figuresChanged();
}
