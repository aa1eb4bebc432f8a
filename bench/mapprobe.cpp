// mapprobe [--term] [--cpu N] PROGRAM [ARG...]: starts PROGRAM on $DISPLAY
// (with --cpu, on core N alone, so that the probe, on a core of its own, reads
// each moment as it comes rather than once PROGRAM lets go of the core) and
// prints,
// on one line, the milliseconds from just before its exec to the MapNotify of
// its first top-level window, then its VmHWM and VmRSS (kB) read at that
// moment, and the CPU time its main thread had had by then (ms, from
// /proc/PID/schedstat; -1 where the kernel keeps none); then the same for its
// first frame, the window's first damage after the map (X DAMAGE extension):
// milliseconds from exec, the main thread's CPU time, VmHWM. Then it kills the
// program, or with --term ends it with SIGTERM and waits, so a program that
// cleans up at its end (the tool lets go of its page) leaves nothing behind.
// Built by bench/startup.sh (it needs Xlib and Xdamage, the build does not).
//
// The root window's SubstructureNotify is selected before the fork, so the map
// cannot be missed, and each new top-level window gets its damage object at its
// CreateNotify, before anything can draw into it; the events are waited for in
// poll() rather than looked for at intervals. A window is PROGRAM's when its
// _NET_WM_PID is the child's.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int TimeoutMs = 20000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long windowPid(Display *display, Window window, Atom netWmPid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// One "VmXXX:" line of /proc/PID/status, in kB; -1 when absent.
long statusKb(pid_t pid, const char *field)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE *file = std::fopen(path, "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kb = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return kb;
}

// The CPU time the main thread of pid has run, in ms; -1 when unknown.
double mainThreadCpuMs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/schedstat", int(pid));
    FILE *file = std::fopen(path, "r");
    if (!file)
        return -1;
    unsigned long long ns = 0;
    const bool read = std::fscanf(file, "%llu", &ns) == 1;
    std::fclose(file);
    return read ? ns / 1e6 : -1;
}

// A window gone, or one that takes no drawing (InputOnly), before its damage
// object was made: nothing to watch there.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

int fail(const char *what)
{
    std::fprintf(stderr, "mapprobe: %s\n", what);
    return 1;
}

} // namespace

// Ends child with SIGTERM, and with SIGKILL when it is still there after 5 s.
bool endCleanly(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return true;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

int main(int argc, char *argv[])
{
    const bool term = argc > 1 && std::strcmp(argv[1], "--term") == 0;
    if (term) {
        --argc;
        ++argv;
    }
    int core = -1;
    if (argc > 2 && std::strcmp(argv[1], "--cpu") == 0) {
        core = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2)
        return fail("usage: mapprobe [--term] [--cpu N] PROGRAM [ARG...]");
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open the display");
    int damageEvents = 0, damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors))
        return fail("the display has no DAMAGE extension");
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    XSetErrorHandler(ignoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // The child writes its start time here just before exec.
    auto *started = static_cast<double *>(
        mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (started == MAP_FAILED)
        return fail("mmap");
    const pid_t child = fork();
    if (child < 0)
        return fail("fork");
    if (child == 0) {
        close(ConnectionNumber(display));
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        *started = nowMs();
        execv(argv[1], argv + 1);
        _exit(127);
    }

    const double deadline = nowMs() + TimeoutMs;
    double mapped = -1, drawn = -1;
    long hwm = -1, rss = -1, drawnHwm = -1;
    double cpu = -1, drawnCpu = -1;
    Window window = None;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (drawn < 0) {
        while (drawn < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                continue;
            }
            if (event.type == damageEvents + XDamageNotify) {
                const auto &damage = *reinterpret_cast<const XDamageNotifyEvent *>(&event);
                if (mapped >= 0 && damage.drawable == window) {
                    drawn = nowMs();
                    drawnCpu = mainThreadCpuMs(child);
                    drawnHwm = statusKb(child, "VmHWM");
                }
                continue;
            }
            if (mapped >= 0 || event.type != MapNotify || event.xmap.override_redirect)
                continue;
            const double at = nowMs();
            if (windowPid(display, event.xmap.window, netWmPid) == child) {
                mapped = at;
                window = event.xmap.window;
                hwm = statusKb(child, "VmHWM");
                rss = statusKb(child, "VmRSS");
                cpu = mainThreadCpuMs(child);
            }
        }
        if (drawn >= 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return fail(mapped < 0 ? "the program ended before showing a window"
                                   : "the program ended before drawing its window");
        const double left = deadline - nowMs();
        if (left <= 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return fail(mapped < 0 ? "no window within the time allowed"
                                   : "no frame within the time allowed");
        }
        poll(&connection, 1, left < 100 ? int(left) + 1 : 100);
    }

    if (!term) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    } else if (!endCleanly(child)) {
        return fail("the program did not end within 5 s of SIGTERM");
    }
    std::printf("%.3f %ld %ld %.3f %.3f %.3f %ld\n", mapped - *started, hwm, rss, cpu,
                drawn - *started, drawnCpu, drawnHwm);
    XCloseDisplay(display);
    return 0;
}
