#pragma once
// The rows of a staff report: the stored sessions that match the options, read from the user database on one
// connection, reduced to each user's best session per lesson when asked, and arranged in catalogue order per
// lesson (or per user, then per lesson). Sessions of lessons missing from the catalogue are not reported.
#include "records/SessionCatalogue.h"
#include "records/SessionDataOptions.h"
#include "records/SessionDataRow.h"

#include <vector>

namespace zemora {

class UserDatabase;

// Builds with scoring components from this version on; older builds stored none.
extern const Version kFirstBuildWithComponents; // 2.1.1.0

// False when a query failed (the database layer logged it); the rows then hold what could be read.
bool buildSessionDataRows(UserDatabase& database, const SessionCatalogue& catalogue,
                          const SessionDataOptions& options, std::vector<SessionDataRow>& rows);

} // namespace zemora
