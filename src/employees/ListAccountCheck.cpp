/*
 * Finds the listed employees whose account number is empty or fails CheckAccountNumber(), in list
 * order, and turns them into one warning text; failures() feeds warning(), and neither changes the
 * list.
 */
#include "employees/ListAccountCheck.h"

#include "employees/AccountNumber.h"
#include "employees/texts.h"

namespace {
constexpr int kWarningLines = 20;
}

QList<AccountFailure> ListAccountCheck::failures(const QList<ListedEmployee>& employees)
{
    QList<AccountFailure> failing;
    for (const ListedEmployee& listed : employees) {
        const QString& acno = listed.employee.acno;
        if (acno.isEmpty())
            failing << AccountFailure{listed, EmployeeTexts::missingAcno};
        else if (!CheckAccountNumber(acno))
            failing << AccountFailure{listed, EmployeeTexts::wrongAcno};
    }
    return failing;
}

QString ListAccountCheck::warning(const QList<AccountFailure>& failures)
{
    if (failures.isEmpty())
        return {};
    QStringList lines{EmployeeTexts::importedAccountsFail};
    // first() needs a count within the list, hence the min: 23 failures give 20 lines and a last
    // one saying 3, while 5 give 5 lines and no such last one.
    for (const AccountFailure& failure : failures.first(std::min<qsizetype>(failures.size(), kWarningLines))) {
        const Employee& e = failure.listed.employee;
        lines << EmployeeTexts::importedAccountLine.arg(e.id, e.name, e.acno);
    }
    if (failures.size() > kWarningLines)
        lines << EmployeeTexts::importedAccountsMore.arg(failures.size() - kWarningLines);
    return lines.join(u'\n');
}
