#pragma once
// A blocking message box for errors that end the program: a small X11 dialog with an OK button, standard error
// when there is no display. Tests replace the dialog with a handler that only logs.
#include <functional>
#include <string>

namespace zemora {

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;

void showMessageBox(const std::string& title, const std::string& text);

// Replaces the dialog for the whole process; an empty handler restores it.
void setMessageBoxHandler(MessageBoxHandler handler);

// A handler that writes the message to the application log and returns at once.
MessageBoxHandler loggingMessageBoxHandler();

} // namespace zemora
