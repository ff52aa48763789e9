#include "employees/EmployeeListFile.h"

#include "db/FixQuotes.h"
#include "employees/EmployeeStore.h"
#include "employees/texts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"
#include "shell/OutputTarget.h"

#include <QFile>
#include <QFileInfo>

QByteArray EmployeeListFile::format(const QList<Employee>& employees)
{
    QByteArray bytes;
    QStringList unfit;
    for (const Employee& e : employees) {
        const QString line = e.id + u'\t' + e.name + u'\t' + e.acno;
        // A '?' in place of a name or number would reach the bank as a wrong byte.
        if (const auto encoded = AnsiText::encodeExact(line))
            bytes += *encoded + "\r\n";
        else
            unfit << e.id + u' ' + e.name;
    }
    if (!unfit.isEmpty())
        throw Failure(EmployeeTexts::notBig5 + u'\n' + unfit.join(u'\n'));
    return bytes;
}

QList<ListedEmployee> EmployeeListFile::parseLines(const QString& text)
{
    QList<ListedEmployee> employees;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 3)
            throw Failure(EmployeeTexts::tooFewFields.arg(i + 1).arg(line));
        employees << ListedEmployee{i + 1, {FixQuotes(fields.at(0)), FixQuotes(fields.at(1)), FixQuotes(fields.at(2))}};
    }
    return employees;
}

QList<ListedEmployee> EmployeeListFile::read(const QString& path)
{
    // Never an empty list from a mistyped name.
    if (!QFileInfo(path).isFile())
        throw Failure(EmployeeTexts::noSuchFile.arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(EmployeeTexts::cannotRead.arg(path, file.errorString()));
    return parseLines(AnsiText::decode(file.readAll()));
}

QString EmployeeListFile::exportTo(const EmployeeStore& store, const QString& folder, const QString& programFolder)
{
    const QString path = joinPath(folder, EmployeeTexts::exportFileName);
    OutputTarget::check(path, programFolder);
    WholeFile::write(path, format(store.inTableOrder()));
    return path;
}

QList<ListedEmployee> EmployeeListFile::importFrom(EmployeeStore& store, const QString& path)
{
    const QList<ListedEmployee> listed = read(path);
    QList<Employee> employees;
    for (const ListedEmployee& l : listed)
        employees << l.employee;
    store.replaceAll(employees);
    return listed;
}
