#include "app/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include "app/TMainwin.h"
#include "app/qt_ui_backend.h"

namespace {

int signalPipe[2] = {-1, -1};

// Only a write is safe here; the event loop does the rest.
void onSignal(int) {
    const char b = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &b, 1);
}

// Closes the topmost menu, box or dialog as Escape or Cancel would; false when none is open.
bool CloseTopmostModal() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    // A message box without a Cancel button ignores a close, but not a reject.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    return true;
}

// A box the exit path opens itself (settings that could not be saved) would keep the program up with
// no one to read it: it is closed too, its text kept on stderr. Until the window is gone.
void CloseTheExitsBoxes(TMainwin* w) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        std::fprintf(stderr, "varolux32: %s\n", qPrintable(box->text()));
    CloseTopmostModal();
    QTimer::singleShot(10, w, [w] { CloseTheExitsBoxes(w); });
}

// File > Exit's path frees what the code below a box's or dialog's loop, or below a wait, may still
// use, and it can end only the program's own loop, which starts once the window shows: until then the
// boxes and dialogs are closed one by one and the exit waits for their loops and every wait to end.
void ExitWhenFree() {
    TMainwin* w = Mainwin();
    if (!w) ::_exit(0);  // before the window exists there is nothing to keep
    SetShellClosing(true);  // waits leave at once, as on File > Exit
    const bool free = !CloseTopmostModal() && ActiveWaits() == 0 && QThread::currentThread()->loopLevel() <= 1 &&
                      (w->isVisible() || w->CleanedUp());
    if (!free) {
        QTimer::singleShot(10, w, &ExitWhenFree);
        return;
    }
    QTimer::singleShot(10, w, [w] { CloseTheExitsBoxes(w); });
    w->Beenden1Click();
}

}  // namespace

void InstallQuitSignals() {
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char b;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &b, 1);
        ExitWhenFree();
    });
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
}
