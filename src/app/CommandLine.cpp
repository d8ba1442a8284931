/*
 * Turns the program's arguments into Options and holds the help text. ParseCommandLine walks the
 * arguments once from left to right and compares each with the known names: a flag sets a bool, an
 * option with a value takes the argument after it, and the first mistake ends the walk with a
 * message. Whether options fit together is not checked, so --server-ca without --server passes.
 * The help text is separate from the parser, so a new option has to be added to both by hand.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace rr::app {

// Adjacent literals join with nothing between them, so every printed line needs its own newline. A
// literal without one, such as the one ending in "keeping the ", runs on into the next and must
// keep its trailing space.
std::string Usage() {
    return "usage: riflerange [options]\n"
           "  --headless              run without a window (fixed frame steps)\n"
           "  --autoplay demo         play stage 1 with the aim bot and print what happens\n"
           "  --autoplay stage N      play stage N with the aim bot: each shot and the end\n"
           "  --autoplay stages A-B   play stages A to B in a row through the result panels, keeping the "
           "profile\n"
           "  --autoplay boot         run the boot into the lobby as a player would, answering the consent "
           "screens\n"
           "  --autoplay lobby stage N | lobby timerace N\n"
           "                          from the lobby, tap to stage N (or time race N), play it, come back\n"
           "  --autoplay lobby view map|page|popup|timerace|settings|equipment-rifle|equipment-bullet|\n"
           "                        equipment-gear|equipment-helpitem|chargeshop|packageshop|promotion\n"
           "                        [LANGUAGE]\n"
           "                          with --screenshot: a picture of that lobby screen\n"
           "  --autoplay shop         buy a dia pack, a gold pack and the next rifle, play a stage with it "
           "and "
           "repair it\n"
           "  --autoplay duel-ai S    a duel at stake S (0-4) against the computer rival: every shot, set,\n"
           "                          shoot-off, the winner and the gold before and after\n"
           "  --autoplay offline-battle\n"
           "                          two players on one device, the aim bot playing both\n"
           "  --autoplay duel-online S\n"
           "                          (headless) a duel at stake S against a person on the relay: the aim "
           "bot\n"
           "                          plays this side; every shot of both, the winner, the gold before and "
           "after\n"
           "  --room-code CODE        an online duel pairs only with a game that gives the same code\n"
           "  --clock-speed K         an online duel autoplay runs K game seconds per real second (1-4, 1)\n"
           "  --ai-wait SECONDS       seconds the duel tab waits for a person before the computer plays "
           "(15)\n"
           "  --data-dir DIR          keep the player's data in DIR (default $XDG_DATA_HOME/riflerange)\n"
           "  --assets DIR            read the game's content from DIR\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --screenshot FILE       write the last frame as a PNG (with --frames)\n"
           "  --frames K              number of frames to run before stopping\n"
           "  --frame-times FILE      write each drawn frame's time (work and present, ms) to FILE\n"
           "  --verbose               print the development log\n"
           "  --account-create NAME   make an account: local, or on the server given by --server\n"
           "  --cloud-backup          save the profile to the cloud copy (the local backup folder, or "
           "--server)\n"
           "  --cloud-restore         replace the profile with the cloud copy (the old one is kept aside)\n"
           "  --replace-newer         let --cloud-backup replace another installation's newer copy\n"
           "  --server URL            use our server (http://host:port, or https:// with --server-ca FILE)\n"
           "  --server-ca FILE        certificate to trust for an https server\n"
           "  --relay HOST:PORT       the duel relay (default: --server's host and port, over udp)\n"
           "  --cloud-dir DIR         the local backup folder (default: riflerange-cloud beside the data "
           "folder)\n"
           "  --help                  this text\n";
}

// Options are stored as they are read, so those before a mistake stay set when this returns false.
// The error text is written only on failure. Giving a single-value option twice keeps the last
// value.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error) {
    // Takes i by reference so that the loop continues after the value instead of reading it as an
    // option. The value is taken whatever it looks like, even with a leading dash; only a missing
    // argument is refused.
    auto needValue = [&](int& i, std::string& out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        // Help does not end the walk: the arguments after it are still checked, so "--help
        // --bogus" fails with an unknown option.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--has-window") {
            options.hasWindowProbe = true;
        } else if (arg == "--autoplay") {
            if (!needValue(i, options.autoplay)) return false;
            // Collects words up to the next one that starts with a dash. "--autoplay lobby stage 3
            // --seed 7" gives the mode "lobby" with the arguments "stage" and "3", and stops at
            // --seed. Only the first character counts, so the range "2-5" is kept as an argument.
            while (i + 1 < argc && argv[i + 1][0] != '-')
                options.autoplayArgs.emplace_back(argv[++i]);
        } else if (arg == "--data-dir") {
            if (!needValue(i, options.dataDir)) return false;
        } else if (arg == "--assets") {
            if (!needValue(i, options.assetsDir)) return false;
        } else if (arg == "--account-create") {
            if (!needValue(i, options.accountCreate)) return false;
        } else if (arg == "--cloud-backup") {
            options.cloudBackup = true;
        } else if (arg == "--cloud-restore") {
            options.cloudRestore = true;
        } else if (arg == "--replace-newer") {
            options.replaceNewer = true;
        } else if (arg == "--server") {
            if (!needValue(i, options.server)) return false;
        } else if (arg == "--relay") {
            if (!needValue(i, options.relay)) return false;
        } else if (arg == "--room-code") {
            if (!needValue(i, options.roomCode)) return false;
        } else if (arg == "--server-ca") {
            if (!needValue(i, options.serverCa)) return false;
        } else if (arg == "--cloud-dir") {
            if (!needValue(i, options.cloudDir)) return false;
        } else if (arg == "--screenshot") {
            if (!needValue(i, options.screenshot)) return false;
        } else if (arg == "--frame-times") {
            // The four numeric options share one check, and the inner chain then picks the field.
            if (!needValue(i, options.frameTimes)) return false;
        } else if (arg == "--frames" || arg == "--seed" || arg == "--ai-wait" || arg == "--clock-speed") {
            if (!needValue(i, value)) return false;
            char* end = nullptr;
            long number = std::strtol(value.c_str(), &end, 10);
            // Refuses text with no digits ("abc" or an empty value), text with something after the
            // digits ("12x") and negative numbers. "--frames -5" gets this far because needValue
            // accepts the dash, and then fails here with the value in the message. Zero passes;
            // for --frames, the boot autoplay reads it as no limit given and uses its default.
            if (end == value.c_str() || *end != '\0' || number < 0) {
                error = std::string(arg) + " needs a whole number, not " + value;
                return false;
            }
            // The clock speed is pulled into 1 to 4 without an error, so 0 becomes 1 and 9 becomes
            // 4. The seed is the final else: another numeric option added to the condition above
            // needs its own branch here, or its number would become the seed.
            if (arg == "--frames")
                options.frames = static_cast<int>(number);
            else if (arg == "--ai-wait")
                options.aiWaitSeconds = static_cast<int>(number);
            else if (arg == "--clock-speed")
                options.clockSpeed = static_cast<int>(std::clamp(number, 1L, 4L));
            else
                options.seed = static_cast<unsigned>(number);
        } else {
            // Also reached by a stray word that no --autoplay collected, and by the form
            // "--seed=7", since names must match exactly and values are separate arguments.
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

}  // namespace rr::app
