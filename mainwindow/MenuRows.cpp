/*
 * Builds the rows of the drawn menu's five pull-downs from the load-time inputs and the web links,
 * and looks up command captions in a fixed table. Also plans the strip copies that paint a list's
 * background picture. Command rows carry their command and an empty tag; link rows carry
 * MenuCommand::None and the link's serial number as tag.
 */
#include "mainwindow/MenuRows.h"
#include "foundation/LoginRules.h"

#include "mainwindow/WebLinks.h"

#include <utility>

namespace {

const std::pair<const char*, MenuCommand> kCommandCaptions[] = {
        {"Change Exam", MenuCommand::ChangeExam},
        {"Print Setup", MenuCommand::PrintSetup},
        {"Exit", MenuCommand::Exit},
        {"Select Font", MenuCommand::SelectFont},
        {"Admin Preferences", MenuCommand::AdminPreferences},
        {"Exam Details", MenuCommand::ExamDetails},
        {"Historical Analysis", MenuCommand::HistoricalAnalysis},
        {"Clear History", MenuCommand::ClearHistory},
        {"Notes", MenuCommand::Notes},
        {"Contact us", MenuCommand::ContactUs},
        {"Credits", MenuCommand::Credits},
        {"About", MenuCommand::About},
        {"Check for Update", MenuCommand::CheckForUpdate},
        {"Help", MenuCommand::Help},
        {"Web Links", MenuCommand::WebLinks},
        {"LOS Score Card", MenuCommand::LosScoreCard},
};

} // namespace

QString menuCaption(MenuCommand command)
{
    // A linear search of the table; a command not listed in it, such as None, gets an empty
    // caption.
    for (const auto& [text, known] : kCommandCaptions)
        if (known == command)
            return QString::fromLatin1(text);
    return QString();
}

bool menuRightsEnabled(const QString& loginId, bool multiUser)
{
    // The administrator keeps these rights in either mode; isAdministratorLogin decides who counts
    // as one.
    if (isAdministratorLogin(loginId))
        return true;
    return !multiUser;
}

std::vector<MenuRow> pullDownRows(int pullDown, const MenuInputs& inputs, const std::vector<WebLinkRow>& links)
{
    // Command rows get no tag and no icon; the link rows of pull-down 3 are built directly
    // instead.
    auto command = [](MenuCommand what, bool enabled = true) {
        return MenuRow{menuCaption(what), QString(), enabled, false, what};
    };
    std::vector<MenuRow> rows;
    // A pull-down number outside 0 to 4 gives an empty list.
    switch (pullDown) {
    case 0:
        rows = {command(MenuCommand::ChangeExam), command(MenuCommand::CheckForUpdate), command(MenuCommand::Exit)};
        break;
    case 1:
        rows = {command(MenuCommand::SelectFont),
                command(MenuCommand::AdminPreferences, inputs.showAdminPref != 0 && inputs.adminPreferencesEnabled)};
        break;
    case 2:
        rows = {command(MenuCommand::HistoricalAnalysis),
                command(MenuCommand::ClearHistory, inputs.clearHistoryEnabled)};
        if (inputs.hasLearningObjectives)
            rows.push_back(command(MenuCommand::LosScoreCard));
        break;
    case 3:
        rows = {command(MenuCommand::Notes)};
        if (inputs.hasWebLinks)
            for (const WebLinkRow& link : links)
                rows.push_back({link.caption, QString::number(link.serialNumber), true, link.hasSubList});
        break;
    case 4:
        rows = {command(MenuCommand::ContactUs), command(MenuCommand::About)};
        if (inputs.hasComment)
            rows.push_back(command(MenuCommand::Credits));
        rows.push_back(command(MenuCommand::Help));
        break;
    default:
        break;
    }
    return rows;
}

// Height 78 gives the top strip at 0 and middle strips at 24, 48 and 72; the loop stops at 96 and
// the bottom strip goes at 72. A height of 24 or less gives no middle strip and puts the bottom
// strip at 0, over the top one.
std::vector<StripCopy> menuStripCopies(int height)
{
    std::vector<StripCopy> copies = {{kMenuTopStripY, 0}};
    int y = kMenuStripHeight;
    while (y < height) {
        copies.push_back({kMenuMiddleStripY, y});
        y += kMenuStripHeight;
    }
    copies.push_back({kMenuBottomStripY, y - kMenuStripHeight});
    return copies;
}
