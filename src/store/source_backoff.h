#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Sources that refused a request (403, 429, or the 567 of a site's
// firewall) rest for kMinutes: no update of this process asks them again
// before, so that a refusal is not answered by asking harder. Kept for the
// running process only, shared by every thread (the background refresh,
// the window, the command line).
namespace SourceBackoff {

inline constexpr int kMinutes = 30;

// Whether an answer of this HTTP status makes its source rest.
bool isRefusal(int status);

struct Rest
{
    QDateTime until;
    int status = 0;
};

// The rest of a source (by its address) at now, if it is resting.
std::optional<Rest> restOf(const QString &source, const QDateTime &now);
// The source refused with status at now.
void refused(const QString &source, int status, const QDateTime &now);
// Forgets every rest (tests).
void clear();

} // namespace SourceBackoff
