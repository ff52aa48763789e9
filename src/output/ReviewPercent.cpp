/*
 * Reads and stores the review percentage through one CompanyOption, so both calls share the same
 * key, default, limits and refusal text.
 */
#include "output/ReviewPercent.h"

#include "output/CompanyOption.h"
#include "output/RunReview.h"
#include "output/reviewTexts.h"

namespace {
const CompanyOption kOption{QStringLiteral("review_percent"), RunReview::kDefaultPercent, ReviewPercent::kLeast,
                            ReviewPercent::kMost, ReviewTexts::kPercentRefused};
}

int ReviewPercent::of(const QSqlDatabase& db)
{
    return kOption.of(db);
}

void ReviewPercent::set(const QSqlDatabase& db, int percent)
{
    kOption.set(db, percent);
}
