// The signals that end the host: the terminal hanging up (SIGHUP), SIGTERM,
// and SIGINT (Ctrl+C while no prompt reads keys in raw mode, where it is a
// key that cancels).  The handler notes the signal and nothing more; it is
// installed without SA_RESTART, so that a blocked read returns at once and
// the reader sees the note.  Every read then fails, the commands unwind,
// and the host program keeps the drawing before it ends.
#include <csignal>

#include "platform/cad/input/input.h"

namespace cad {

namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void note_signal(int signal) { noted = signal; }

}  // namespace

void install_termination_handlers()
{
    struct sigaction action{};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGHUP, SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

int termination_signal() { return noted; }

void note_termination_signal(int signal) { noted = signal; }

}  // namespace cad
