/*
 * Reads and sets the resend window through one shared CompanyOption, so both sides use the same
 * key, default, limits and refusal text.
 */
#include "output/ResendDays.h"

#include "output/CompanyOption.h"
#include "output/ResendRule.h"
#include "output/diskTexts.h"

namespace {
const CompanyOption kOption{QStringLiteral("resend_days"), ResendRule::kDefaultDays, ResendDays::kLeast,
                            ResendDays::kMost, DiskTexts::kResendDaysRefused};
}

int ResendDays::of(const QSqlDatabase& db)
{
    return kOption.of(db);
}

void ResendDays::set(const QSqlDatabase& db, int days)
{
    kOption.set(db, days);
}
