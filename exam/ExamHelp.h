#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// The program's help as the exam window's Help window shows it: the HTML
// file that setup.xml names (SetupInfo/GeneralSettings/Help) in the program
// folder, read as a regular file within the bound of a page, or a short help
// text of the program when it cannot be read.

// The help file's real path, its name matched in any case; "" when setup.xml
// names none, or names anything but an HTML document of the program folder.
QString examHelpFile();
// The page to show.
QString examHelpPage();
// The short help text shown without a help file.
QString builtInHelpPage();
// A file the help page names (a picture, a style sheet; a relative name lies
// beside the help file), read as the help file is: a regular file of the
// program folder within a picture's bound, without waiting. Empty for
// anything else: the page shows without it.
QByteArray examHelpResource(const QUrl& name);
