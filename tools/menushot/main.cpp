// zemora-menushot: the program's window as it starts, in a language of the language list, as a PNG picture
// (for the documentation and for translators checking that their texts fit). Run from the program's folder:
//     zemora-menushot de DE menu_de.png
#include "app/VelmorApplication.h"
#include "ui/GuiServices.h"

#include <Ogre.h>

#include <cstdio>
#include <string>

namespace {

// Switches the language once the first frames are drawn, then writes the window after a few more.
class MenuShot : public Ogre::FrameListener {
public:
    MenuShot(zemora::VelmorApplication& app, std::string language, std::string locale, std::string output)
        : mApp(app), mLanguage(std::move(language)), mLocale(std::move(locale)), mOutput(std::move(output))
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames == 2)
            mLanguageFound = mApp.guiServices()->localization().setLanguage(mLanguage, mLocale);
        if (!mLanguageFound && mFrames >= 2)
            mApp.requestQuit();
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        if (mFrames == 6) {
            mApp.window()->writeContentsToFile(mOutput);
            mWritten = true;
            mApp.requestQuit();
        }
        return true;
    }

    bool languageFound() const { return mLanguageFound; }
    bool written() const { return mWritten; }

private:
    zemora::VelmorApplication& mApp;
    std::string mLanguage;
    std::string mLocale;
    std::string mOutput;
    int mFrames = 0;
    bool mLanguageFound = false;
    bool mWritten = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zemora-menushot LANGUAGE LOCALE OUTPUT.png (run from the program's folder)\n");
        return 2;
    }
    try {
        zemora::VelmorApplication app;
        MenuShot shot(app, argv[1], argv[2], argv[3]);
        app.root()->addFrameListener(&shot);
        app.run();
        app.root()->removeFrameListener(&shot);
        if (!shot.languageFound()) {
            std::fprintf(stderr, "zemora-menushot: %s_%s is not in the language list\n", argv[1], argv[2]);
            return 1;
        }
        return shot.written() ? 0 : 1;
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "zemora-menushot: %s\n", e.getDescription().c_str());
        return 1;
    }
}
