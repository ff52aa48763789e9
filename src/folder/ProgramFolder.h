#pragma once

#include <QString>

// The fixed names of the program folder and laying out a new one.
namespace ProgramFolder {
QString templateFileName();  // "template.mdb"
QString helpFileName();      // "vesk.html"
QString defaultCompanyName();

// The folder of the running executable.
QString ofExecutable();

// The folder both programs work in: the one asked for (--folder, else the
// environment's RAVARIVO_FOLDER); else the executable's own folder when it
// holds a registry (an unpacked build); else the clerk's own data folder
// (~/.local/share/ravarivo), laid out on its first use. Throws Failure when
// that folder cannot be laid out. The files made from then on are shared
// with the folder's group when its registry says [var] share=group.
QString locate(const QString& asked = {});
QString shareKey();  // "share"

// The help page the programs came with: beside the executable (a build's
// folder), else the installed one; empty when neither is there.
QString shippedHelpPage();
// The help page: the program folder's own, else the shipped one.
QString helpPage(const QString& folder);
// Whether the folder has a registry already.
bool isLaidOut(const QString& folder);

// Lays out a program folder: the template built from the schema, the help
// page copied from the shipped one when missing, a registry
// with one company when there is none, the first company's database copied
// from the template when missing. Never overwrites an existing file; the
// template and the registry's company databases get the tables of later
// versions they lack, and a folder that is up to date is not written to.
// Returns the names of the files it created, and "name<TAB>table" for each
// table it added. Throws Failure.
//
// With a server (a libpq service), or on a folder whose registry names one:
// the registry names the server and holds nothing else, and the office's
// database gets the shared company list ("company_list") and, when it lists
// none, a first company in a schema of its own (its name is returned);
// every listed company's schema gets the tables it lacks. A folder that
// keeps its companies itself, or names another server, is refused: its
// companies move with migrate.
QStringList init(const QString& folder, const QString& companyName, const QString& server = {});
}
