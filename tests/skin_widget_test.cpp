#include "platform/ui/Skin.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

TEST(Skin, PicturesNamedByARelativePathAreTheFilesBesideTheSkin)
{
    TempHome home;
    home.write(QStringLiteral("Skin/look.qss"),
               "QCheckBox::indicator:checked { image: url(checkmark.png); }\n"
               "QFrame#a { background-image: url( \"pictures/back.png\" ); }\n"
               "QFrame#b { border-image: url(':/resource.png'); }\n"
               "QFrame#c { image: url(/usr/share/one.png); }\n"
               "QFrame#d { image: url(https://example.org/x.png); }\n");
    Skin skin;
    ASSERT_TRUE(skin.LoadSkin(home.file(QStringLiteral("Skin/look.qss"))));
    const QString folder = QDir(home.file(QStringLiteral("Skin"))).absolutePath();
    const QString sheet = skin.styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("image: url(\"%1/checkmark.png\");").arg(folder))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("background-image: url(\"%1/pictures/back.png\");").arg(folder)));
    EXPECT_TRUE(sheet.contains(QStringLiteral("border-image: url(':/resource.png');"))) << "a resource stays";
    EXPECT_TRUE(sheet.contains(QStringLiteral("image: url(/usr/share/one.png);"))) << "an absolute path stays";
    EXPECT_TRUE(sheet.contains(QStringLiteral("image: url(https://example.org/x.png);")));

    EXPECT_FALSE(skin.LoadSkin(home.file(QStringLiteral("Skin/none.qss"))));
}

// The darkest lightness drawn right of `from`: the text's, on the skin's
// light ground.
int darkest(QWidget* control, int from)
{
    // Grabbed through its window, which paints the ground it stands on.
    const QImage image = control->window()->grab(control->geometry().adjusted(from, 0, 0, 0)).toImage();
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, QColor(image.pixel(x, y)).lightness());
    return least;
}

// The sample skin draws the text of a control that takes no click lighter,
// as the footer's boxes under the practice alert must look: a box whose
// square alone changes reads as one that ignores the user.
TEST(Skin, TheSampleSkinDrawsTheTextOfAControlThatTakesNoInputLighter)
{
    TempHome home;
    home.copyLook();
    Skin skin;
    ASSERT_TRUE(skin.LoadSkin(home.file(QStringLiteral("Skin/Ziduver.qss"))));
    const struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        int textFrom; // right of a box's square
    } cases[] = {
        {"check box", [](QWidget* p) { return new QCheckBox(QStringLiteral("Show Feedback"), p); }, 24},
        {"ticked check box",
         [](QWidget* p) {
             auto* box = new QCheckBox(QStringLiteral("Show Feedback"), p);
             box->setChecked(true);
             return box;
         },
         24},
        {"option button", [](QWidget* p) { return new QRadioButton(QStringLiteral("Practice Drills"), p); }, 24},
        {"label", [](QWidget* p) { return new QLabel(QStringLiteral("Time Elapsed"), p); }, 0},
        {"button", [](QWidget* p) { return new QPushButton(QStringLiteral("Next"), p); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched off by its frame, as the footer is.
        auto frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(frame.get());
        QWidget* control = c.make(frame.get());
        layout->addWidget(control);
        skin.ApplySkin(frame.get());
        frame->show();
        const int on = darkest(control, c.textFrom);
        frame->setEnabled(false);
        const int off = darkest(control, c.textFrom);
        EXPECT_LT(on, 100) << "the text of a control that takes input is dark";
        EXPECT_GT(off, on + 60) << "and lighter when it takes none";
    }
}

} // namespace
