// What the definition parsers hand to other subsystems. Each interface is implemented by the subsystem that owns
// the behaviour (translation, the action table, the sound mixer, the simulation and recording); a null pointer
// means "not available" and gives the neutral behaviour (text unchanged, unknown action, nothing loaded or
// stopped), which is what headless tools and tests use.
#pragma once

#include <string>

#include "content/EventCodes.h"

namespace zemora {

class Translator {
public:
    virtual ~Translator() = default;
    virtual std::string translate(const std::string& text) const = 0;
};

class ActionNames {
public:
    virtual ~ActionNames() = default;
    // The event code of an action name ("" and "NONE" are the no-action code).
    virtual int actionCode(const std::string& name) const = 0;
};

class SoundLoader {
public:
    virtual ~SoundLoader() = default;
    virtual void loadSound(const std::string& path) = 0;
};

class SessionControl {
public:
    virtual ~SessionControl() = default;
    virtual void stopSimulation() = 0;
    virtual void discardRecording() = 0;
};

struct ContentServices {
    const Translator* translator = nullptr;
    const ActionNames* actions = nullptr;
    SoundLoader* sounds = nullptr;
    SessionControl* session = nullptr;

    std::string translate(const std::string& text) const { return translator ? translator->translate(text) : text; }
    int actionCode(const std::string& name) const;
};

inline int ContentServices::actionCode(const std::string& name) const
{
    if (actions)
        return actions->actionCode(name);
    return (name.empty() || name == "NONE") ? event::kNoAction : event::kUnknownAction;
}

}  // namespace zemora
