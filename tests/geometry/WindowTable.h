#pragma once
// Every top-level window of the program that opens centred or docked, each
// with a way to build it on a started data folder: the table the placement
// test and the screenshot program walk.

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// A window and whatever it needs kept alive beside it.
struct Opened {
    std::shared_ptr<QObject> owner;
    QWidget *window = nullptr;
};

enum class Place { Centred, DockedRight };

struct WindowCase {
    const char *name;
    Place place;
    std::function<Opened()> open;
};

const std::vector<WindowCase> &WindowCases();

// What the windows need beside a started data folder: the library
// versions the about box shows read as empty (a test's program folder has
// no staging library).
void PrepareForWindows();
