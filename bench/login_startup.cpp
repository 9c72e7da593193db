// Start-up of `vesk-hall --headless` until the login scene is shown, as a
// player's start is: a new process on a fresh data folder, the simulated
// servers, the hall context and the login scene with its buttons. Reports
// the time to the first frame on which the guest button is shown and the
// process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The client built beside this program (build/bench/.. -> build/app/vesk-hall).
fs::path hallProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "app" / "vesk-hall";
}

struct Run {
    double shownMs = -1;
    long peakKb = 0;
    bool ok = false;
};

Run startOnce(const fs::path& program, const fs::path& script, const fs::path& data) {
    Run run;
    fs::remove_all(data);
    fs::create_directories(data);
    int out[2];
    if (pipe(out) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDERR_FILENO);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(program.c_str(), program.c_str(), "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // The driver prints one line per command; the first is the wait for the
    // login scene's guest button.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (run.shownMs < 0 && line.find("\"wait-for\"") != std::string::npos) {
            run.shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.ok = line.find("\"ok\":true") != std::string::npos;
        }
        line.clear();
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    run.peakKb = usage.ru_maxrss;  // kilobytes on Linux
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_HeadlessStartToLoginScene(benchmark::State& state) {
    const fs::path program = hallProgram();
    if (!fs::exists(program)) {
        state.SkipWithError(("no client at " + program.string()).c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("vesk_bench_login_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "shown.vesk";
    std::ofstream(script) << "wait-for login_ui/guest_login_btn 30\n";
    long peak = 0;
    double total = 0;
    for (auto _ : state) {
        const Run run = startOnce(program, script, dir / "data");
        if (!run.ok) {
            state.SkipWithError("the login scene was not shown");
            break;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
        total += run.shownMs;
        peak = std::max(peak, run.peakKb);
    }
    if (state.iterations() > 0) {
        state.counters["shown_ms"] = total / static_cast<double>(state.iterations());
        state.counters["peak_rss_kb"] = static_cast<double>(peak);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToLoginScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
