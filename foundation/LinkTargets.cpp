/*
 * Decides what to do with a link's target and then does it. preparedTarget rewrites the raw text
 * according to where it came from. decideLinkTarget sorts it into Nothing, Refuse, Open or
 * ShowPage, sending every local path through decideLocal; when restricted, decideLocal lets
 * through only shown documents whose real path lies in the program or exam folder. openLinkTarget
 * takes the exam folder from the login's exam database path, hands the decision to a LinkOpener,
 * and logs and shows any refusal or failure. One static slot holds the opener that
 * installLinkOpener sets.
 */
#include "foundation/LinkTargets.h"

#include "foundation/DebugLog.h"
#include "foundation/MailAddress.h"
#include "foundation/Messages.h"
#include "foundation/ProgramFolder.h"
#include "foundation/SharedState.h"
#include "foundation/ShownDocument.h"
#include "foundation/TextRules.h"
#include "platform/pages/FileLookup.h"
#include "platform/pages/PageAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A refusal carries no URL, only the message the user is shown.
LinkDecision refuse(const QString& message)
{
    return {LinkDecision::Refuse, QUrl(), message, QString()};
}

LinkDecision notAllowed(const QString& target)
{
    return refuse(QStringLiteral("The link \"%1\" was not opened: an exam's links open only web pages (http, https), "
                                 "e-mail addresses (mailto) and documents.")
                      .arg(target));
}

// The real file an absolute path names, found without regard to case; "" if none.
QString findAbsoluteIgnoringCase(const QString& path)
{
    // A path that exists as written is taken at once. Only a missing one is looked for without
    // regard to case, starting from the root, which is why a relative path gives "".
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo::exists(clean))
        return clean;
    if (!clean.startsWith(QLatin1Char('/')))
        return QString();
    return findFileIgnoringCase(QStringLiteral("/"), clean.mid(1));
}

// For targets from setup.xml, exam is left empty, so only the program folder admits documents.
struct Folders {
    QString program;
    QString exam;
};

LinkDecision decideLocal(const QString& path, const QString& shown, bool restricted, const Folders& folders)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes before the relative check, so "docs\a.pdf" resolves to
    // "<program>/docs/a.pdf", never to a path in the exam folder.
    if (QDir::isRelativePath(local))
        local = QDir(folders.program).filePath(local);
    const QString found = findAbsoluteIgnoringCase(local);
    if (found.isEmpty())
        return refuse(QStringLiteral("The file \"%1\" cannot be found.").arg(shown));
    const QFileInfo info(found);
    // Unrestricted (favourites): any file that is found opens by its absolute path, with no folder
    // or type check.
    if (!restricted)
        return {LinkDecision::Open, QUrl::fromLocalFile(info.absoluteFilePath()), QString(), QString()};
    // Judged and opened as the file a symbolic link leads to: the desktop
    // picks its handler by the name it is given.
    const QString real = info.canonicalFilePath();
    // canonicalFilePath is empty when the file cannot be resolved; that case is refused along with
    // files outside both folders and files that are not documents.
    if (real.isEmpty() || !(realPathInside(real, folders.program) || realPathInside(real, folders.exam)) || !isShownDocument(real))
        return notAllowed(shown);
    // An HTML document is shown in the program's own page view, which is handed the exam folder;
    // other documents go to the desktop.
    if (isHtmlDocument(real))
        return {LinkDecision::ShowPage, QUrl::fromLocalFile(real), QString(), folders.exam};
    return {LinkDecision::Open, QUrl::fromLocalFile(real), QString(), QString()};
}

} // namespace

QString preparedTarget(const QString& target, LinkSource source, const QString& programFolder)
{
    QString text = target;
    switch (source) {
    case LinkSource::WebLink:
        // For example, "[localpath]docs/a.pdf" becomes "<program>/docs/a.pdf" before trimming.
        text.replace(QLatin1String("[localpath]"), programFolder + QLatin1Char('/'));
        return trimBlanks(text);
    case LinkSource::Contact:
        return trimBlanks(text);
    case LinkSource::Help:
        // A help target is joined to the program folder untrimmed.
        return programFolder + QLatin1Char('/') + text;
    case LinkSource::Favourite:
    case LinkSource::PageLink:
        break;
    }
    return text;
}

LinkDecision decideLinkTarget(const QString& target, LinkSource source, const QString& programFolder,
                              const QString& examFolder)
{
    // setup.xml lies in the program folder, which in multi-user mode every
    // user may write: its targets are judged as an exam's links are, with
    // documents of the program folder alone.
    const bool fromSetup = source == LinkSource::Contact || source == LinkSource::Help;
    const Folders folders{programFolder, fromSetup ? QString() : examFolder};
    // A blank help target is checked before it is prepared, because once prepared it would be
    // "<program>/". That text is not blank and would name the folder itself.
    if (source == LinkSource::Help) {
        if (target.trimmed().isEmpty())
            return {};
        return decideLocal(preparedTarget(target, source, programFolder), target, true, folders);
    }
    const QString text = preparedTarget(target, source, programFolder);
    if (text.trimmed().isEmpty())
        return {};
    // Only favourites are unrestricted; every other source is judged like an exam's link.
    const bool restricted = source != LinkSource::Favourite;

    // A web address without its scheme is a web page's: "http://" put
    // before it, and judged as such, whatever it holds.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        // "www.x-handler://..." names a scheme, not a host: what stands before
        // the first "/" is a host and at most a port.
        const QString authority = text.left(text.indexOf(QRegularExpression(QStringLiteral("[/?#]"))));
        const QString port = authority.contains(QLatin1Char(':')) ? authority.section(QLatin1Char(':'), 1) : QString();
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
        if ((authority.contains(QLatin1Char(':')) && !digits.match(port).hasMatch()) || !url.isValid()
            || url.host().isEmpty() || !url.host().startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            return refuse(QStringLiteral("\"%1\" is not a valid address.").arg(text));
        return {LinkDecision::Open, url, QString(), QString()};
    }

    // A scheme has two letters or more, so "C:\..." is a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    if (scheme.match(text).hasMatch()) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return refuse(QStringLiteral("\"%1\" is not a valid address.").arg(text));
        const QString name = url.scheme().toLower();
        if (name == QLatin1String("file"))
            return decideLocal(url.toLocalFile(), text, restricted, folders);
        // A page address opens only through its local path under the restricted rules; a
        // favourite's page address, or one with no local path, is refused.
        if (page_address::isPageAddress(url)) {
            const QString local = page_address::localPath(url);
            return restricted && !local.isEmpty() ? decideLocal(local, local, restricted, folders) : notAllowed(text);
        }
        // "http:foo" parses as valid but has no host, so it is refused here rather than opened.
        if ((name == QLatin1String("http") || name == QLatin1String("https")) && url.host().isEmpty())
            return refuse(QStringLiteral("\"%1\" is not a valid address.").arg(text));
        if (restricted && name == QLatin1String("mailto")) {
            // The mail program gets the address as read here, not the text.
            const QUrl mail = plainMailAddress(url);
            return mail.isValid() ? LinkDecision{LinkDecision::Open, mail, QString(), QString()}
                                  : refuse(QStringLiteral("The link \"%1\" was not opened: an e-mail address of an exam "
                                                          "may carry only a subject, a body and more addresses "
                                                          "(to, cc, bcc), never a file or another field.")
                                               .arg(text));
        }
        // Favourites may open any valid scheme; every other source is kept to web pages and the
        // mailto addresses already handled above.
        if (restricted && name != QLatin1String("http") && name != QLatin1String("https"))
            return notAllowed(text);
        return {LinkDecision::Open, url, QString(), QString()};
    }
    return decideLocal(text, text, restricted, folders);
}

namespace {
LinkOpener*& openerSlot()
{
    static LinkOpener* opener = nullptr;
    return opener;
}
} // namespace

LinkOpener* installedLinkOpener()
{
    return openerSlot();
}

void installLinkOpener(LinkOpener* opener)
{
    openerSlot() = opener;
}

bool openLinkTarget(const QString& target, LinkSource source, LinkOpener& opener, const QString& procedure,
                    QObject* owner, const QString& window)
{
    // With no exam database path, the exam folder is "", so only documents of the program folder
    // pass.
    const QString exam = gLogin.gExamDbPath.isEmpty() ? QString() : QFileInfo(gLogin.gExamDbPath).absolutePath();
    const LinkDecision decision = decideLinkTarget(target, source, programFolder(), exam);
    QString problem;
    // An empty target is neither logged nor shown to the user.
    if (decision.kind == LinkDecision::Nothing)
        return false;
    if (decision.kind == LinkDecision::Refuse)
        problem = decision.message;
    else if (decision.kind == LinkDecision::ShowPage) {
        if (!opener.showPage(decision.url, decision.examFolder, owner))
            problem = QStringLiteral("\"%1\" could not be shown.").arg(decision.url.toLocalFile());
    } else if (!opener.openUrl(decision.url))
        problem = QStringLiteral("\"%1\" could not be opened.").arg(decision.url.toString());
    if (problem.isEmpty())
        return true;
    // The log line reads "<problem> : <procedure> : <window> <date>".
    WriteLog(problem + QStringLiteral(" : ") + procedure + QStringLiteral(" : ") + window + QLatin1Char(' ')
             + logDate());
    ShowMessage(problem, gLogin.gAppName, OneButton, owner);
    return false;
}
