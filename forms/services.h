#pragma once

#include <memory>
#include <string>

namespace forms {

class Form;

// Every modal box the programs show. Tests replace this with a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Information icon, empty title, OK.
    virtual void Information(const std::string& text) = 0;
    // No icon, empty title, OK.
    virtual void Plain(const std::string& text) = 0;
    // Question icon, title "Confirm", Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // Question icon, empty title, "Да" and "Нет" with "Нет" the default; true for "Да".
    virtual bool Ask(const std::string& text) = 0;
    // The standard error box (a failed file operation, an unexpected error).
    virtual void Error(const std::string& text) = 0;
};

// Local date-time as days since 30 December 1899, the time of day as the fraction.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // Reseeds from the time of day.
    virtual void Randomize() = 0;
    // A uniform whole number in [0, bound).
    virtual int Below(int bound) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document with the desktop's default application; the result is not reported.
    virtual void Open(const std::string& file, Form* owner) = 0;
};

struct Services {
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<Shell> shell;

    // The real ones: Qt message boxes, the system clock, a seeded generator, the desktop shell.
    static Services Real();
};

}  // namespace forms
