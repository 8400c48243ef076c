// Scenario commands for the sandbox outside services. Each parser reads its arguments when the
// file is checked; the action steers or inspects the sandboxes of the scenario's runtime.
#include "scenario/sandbox/SandboxScenarioCommands.h"

#include "engine/runtime/Runtime.h"
#include "platform/sandbox/PersonChoice.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"
#include "scenario/Commands.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;
using scenario::Action;
using scenario::ArgReader;
using scenario::Context;
using scenario::Outcome;

namespace {

constexpr const char* kRemoteDocument = "content/remote-config.json";

// ---- Set-up ------------------------------------------------------------------------------

/// Per runtime: a private data folder for the analytics log, removed after the runtime.
struct SandboxFolder {
    fs::path path;
    ~SandboxFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

void installForScenario(Context& ctx) {
    auto& folder = ctx.state<SandboxFolder>();
    if (folder.path.empty()) folder.path = scenario::makePrivateFolder("crindle-sandbox");
    fs::path document = ctx.findFile(kRemoteDocument).value_or(fs::path(kRemoteDocument));
    platform::installSandboxServices(ctx.runtime(), document, folder.path,
                                     platform::DeliveryMode::Deterministic);
}

// ---- Argument helpers --------------------------------------------------------------------

/// Lower case without '-' and '_': "app-open", "AppOpen" and "appopen" name the same thing.
std::string folded(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// One of `values` by its name (as toString writes it, any case, dashes allowed).
template <class E, class ToString>
E named(ArgReader& in, std::string_view what, std::initializer_list<E> values, ToString toString) {
    std::string word = in.word(what);
    std::string list;
    for (E v : values) {
        if (folded(word) == folded(toString(v))) return v;
        list += (list.empty() ? "" : ", ") + std::string(toString(v));
    }
    in.fail(std::string(what) + " must be one of " + list + ", found " + word);
}

/// Ad formats, or "all" (empty).
std::vector<platform::AdFormat> formats(ArgReader& in) {
    using F = platform::AdFormat;
    std::string word = in.word("<format>");
    if (folded(word) == "all")
        return {F::Banner, F::Interstitial, F::Rewarded, F::RewardedInterstitial, F::AppOpen};
    for (F f : {F::Banner, F::Interstitial, F::Rewarded, F::RewardedInterstitial, F::AppOpen})
        if (folded(word) == folded(platform::toString(f))) return {f};
    in.fail("<format> must be banner, interstitial, rewarded, rewarded-interstitial, app-open or "
            "all, found " +
            word);
}

bool onOff(ArgReader& in, std::string_view what) {
    return in.choice(what, {"on", "off"}) == "on";
}

platform::Sandboxes* sandboxes() {
    return platform::installedSandboxServices();
}

using SandboxStep = std::function<Outcome(platform::Sandboxes&)>;

/// Wraps an action that needs the sandboxes.
template <class F> Action withSandboxes(F f) {
    return [f](Context&) -> Outcome {
        auto* sb = sandboxes();
        if (!sb) return Outcome::fail("no sandbox services are installed in this runtime");
        return f(*sb);
    };
}

template <class F> SandboxStep adsChange(std::vector<platform::AdFormat> list, F change) {
    return SandboxStep([list, change](platform::Sandboxes& sb) {
        for (auto format : list)
            sb.ads().updateSettings(format, change);
        return Outcome::pass();
    });
}

Outcome expectCount(const char* what, long long expected, long long found) {
    if (expected == found) return Outcome::pass();
    return Outcome::expected(std::to_string(expected) + " " + what, std::to_string(found));
}

void add(const char* name, const char* usage, scenario::CommandParser parser) {
    scenario::addScenarioCommand(name, usage, std::move(parser));
}

/// A setting of the sandboxes: a scenario command, and a line a --sandbox file may hold.
struct Steering {
    std::string name, usage;
    std::function<SandboxStep(ArgReader&)> parser;
};

std::vector<Steering>& steeringTable() {
    static std::vector<Steering> table;
    return table;
}

void steer(const char* name, const char* usage, std::function<SandboxStep(ArgReader&)> parser) {
    steeringTable().push_back({name, usage, parser});
    add(name, usage, [parser](ArgReader& in) -> Action { return withSandboxes(parser(in)); });
}

// ---- ads ---------------------------------------------------------------------------------

const std::initializer_list<platform::AdErrorCode> kAdErrors = {
    platform::AdErrorCode::InternalError,  platform::AdErrorCode::InvalidRequest,
    platform::AdErrorCode::NetworkError,   platform::AdErrorCode::NoFill,
    platform::AdErrorCode::NotInitialized, platform::AdErrorCode::AlreadyShown,
    platform::AdErrorCode::NotReady};

/// "none", or an error code with an optional quoted message.
std::optional<platform::AdError> adError(ArgReader& in) {
    std::string first = in.word("<code|none>");
    if (folded(first) == "none") return std::nullopt;
    for (auto code : kAdErrors)
        if (folded(first) == folded(platform::toString(code))) {
            std::string message = in.more() ? in.word("<message>") : platform::toString(code);
            return platform::AdError{code, message};
        }
    in.fail("<code> must be none or an ad error code (NoFill, NetworkError, ...), found " + first);
}

void addAdsCommands() {
    steer("ads fill", "ads fill <format> <on|off>", [](ArgReader& in) {
        auto list = formats(in);
        bool fill = onOff(in, "<on|off>");
        return adsChange(list, [fill](platform::AdFormatSettings& s) { s.fill = fill; });
    });
    steer("ads latency", "ads latency <format> <seconds>", [](ArgReader& in) {
        auto list = formats(in);
        double seconds = in.number("<seconds>", 0, 3600);
        return adsChange(list,
                         [seconds](platform::AdFormatSettings& s) { s.loadLatency = seconds; });
    });
    steer("ads load-error", "ads load-error <format> <code|none> [\"message\"]", [](ArgReader& in) {
        auto list = formats(in);
        auto error = adError(in);
        return adsChange(list, [error](platform::AdFormatSettings& s) { s.loadError = error; });
    });
    steer("ads show-error", "ads show-error <format> <code|none> [\"message\"]", [](ArgReader& in) {
        auto list = formats(in);
        auto error = adError(in);
        return adsChange(list, [error](platform::AdFormatSettings& s) { s.showError = error; });
    });
    steer("ads ready", "ads ready <format> <true|false>", [](ArgReader& in) {
        auto list = formats(in);
        bool ready = in.boolean("<true|false>");
        return adsChange(list, [ready](platform::AdFormatSettings& s) { s.readyToShow = ready; });
    });
    steer("ads viewer", "ads viewer <format> <watches|skips>", [](ArgReader& in) {
        auto list = formats(in);
        auto viewer = in.choice("<watches|skips>", {"watches", "skips"}) == "watches"
                          ? platform::Viewer::WatchesToEnd
                          : platform::Viewer::Skips;
        return adsChange(list, [viewer](platform::AdFormatSettings& s) { s.viewer = viewer; });
    });
    steer("ads watch", "ads watch <format> <seconds>", [](ArgReader& in) {
        auto list = formats(in);
        double seconds = in.number("<seconds>", 0, 3600);
        return adsChange(list,
                         [seconds](platform::AdFormatSettings& s) { s.watchSeconds = seconds; });
    });
    steer("ads clicks", "ads clicks <format> <true|false>", [](ArgReader& in) {
        auto list = formats(in);
        bool clicks = in.boolean("<true|false>");
        return adsChange(list, [clicks](platform::AdFormatSettings& s) { s.clicks = clicks; });
    });
    steer("ads paid", "ads paid <format> <value micros> <currency code>", [](ArgReader& in) {
        auto list = formats(in);
        long long micros = in.integer("<value micros>", 0);
        std::string currency = in.word("<currency code>");
        return adsChange(list, [micros, currency](platform::AdFormatSettings& s) {
            s.paid = true;
            s.paidValue = platform::AdValue{micros, currency};
        });
    });
    steer("ads init-latency", "ads init-latency <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return SandboxStep([seconds](platform::Sandboxes& sb) {
            sb.ads().setInitLatency(seconds);
            return Outcome::pass();
        });
    });
    add("ads expect loads", "ads expect loads <format> <N>", [](ArgReader& in) {
        auto list = formats(in);
        long long n = in.integer("<N>", 0);
        return withSandboxes([list, n](platform::Sandboxes& sb) {
            long long found = 0;
            for (auto& load : sb.ads().loads())
                for (auto f : list)
                    found += load.format == f;
            return expectCount("loads", n, found);
        });
    });
    add("ads expect shows", "ads expect shows <format> <N>", [](ArgReader& in) {
        auto list = formats(in);
        long long n = in.integer("<N>", 0);
        return withSandboxes([list, n](platform::Sandboxes& sb) {
            long long found = 0;
            for (auto& show : sb.ads().shows())
                for (auto f : list)
                    found += show.format == f;
            return expectCount("shows", n, found);
        });
    });
    add("ads expect banners", "ads expect banners <N>", [](ArgReader& in) {
        long long n = in.integer("<N>", 0);
        return withSandboxes([n](platform::Sandboxes& sb) {
            return expectCount("live banners", n,
                               static_cast<long long>(sb.ads().banners().size()));
        });
    });
}

// ---- consent -----------------------------------------------------------------------------

template <class F> SandboxStep consentChange(F change) {
    return SandboxStep([change](platform::Sandboxes& sb) {
        auto s = sb.consent().settings();
        change(s);
        sb.consent().setSettings(s);
        return Outcome::pass();
    });
}

platform::ConsentStatus consentStatus(ArgReader& in, std::string_view what) {
    using S = platform::ConsentStatus;
    return named<S>(in, what, {S::Unknown, S::NotRequired, S::Required, S::Obtained},
                    [](S s) { return platform::toString(s); });
}

void addConsentCommands() {
    steer("consent status", "consent status <unknown|not-required|required|obtained>",
          [](ArgReader& in) {
              auto status = consentStatus(in, "<status>");
              return consentChange(
                  [status](platform::ConsentSettings& s) { s.statusAfterUpdate = status; });
          });
    steer("consent form", "consent form <available|none>", [](ArgReader& in) {
        bool available = in.choice("<available|none>", {"available", "none"}) == "available";
        return consentChange(
            [available](platform::ConsentSettings& s) { s.formAvailable = available; });
    });
    steer("consent after-form", "consent after-form <status>", [](ArgReader& in) {
        auto status = consentStatus(in, "<status>");
        return consentChange(
            [status](platform::ConsentSettings& s) { s.statusAfterForm = status; });
    });
    steer("consent error", "consent error <update|load|show> <\"message\"|none>",
          [](ArgReader& in) {
              std::string step = in.choice("<update|load|show>", {"update", "load", "show"});
              auto word = in.next("<\"message\"|none>");
              std::optional<platform::ConsentError> error;
              if (word.quoted || word.text != "none")
                  error = platform::ConsentError{platform::ConsentErrorCode::Internal, word.text};
              return consentChange([step, error](platform::ConsentSettings& s) {
                  if (step == "update")
                      s.updateError = error;
                  else if (step == "load")
                      s.loadError = error;
                  else
                      s.showError = error;
              });
          });
    steer("consent latency", "consent latency <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return consentChange(
            [seconds](platform::ConsentSettings& s) { s.updateLatency = s.loadLatency = seconds; });
    });
    steer("consent answer", "consent answer <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return consentChange(
            [seconds](platform::ConsentSettings& s) { s.answerSeconds = seconds; });
    });
    add("consent expect forms-shown", "consent expect forms-shown <N>", [](ArgReader& in) {
        long long n = in.integer("<N>", 0);
        return withSandboxes([n](platform::Sandboxes& sb) {
            return expectCount("consent forms shown", n, sb.consent().formsShown());
        });
    });
}

// ---- analytics ---------------------------------------------------------------------------

void addAnalyticsCommands() {
    steer("analytics dependencies", "analytics dependencies <status>", [](ArgReader& in) {
        using D = platform::DependencyStatus;
        D status =
            named<D>(in, "<status>",
                     {D::Available, D::UnavailableDisabled, D::UnavailableInvalid,
                      D::UnavailableMissing, D::UnavailablePermission, D::UnavailableUpdateRequired,
                      D::UnavailableUpdating, D::UnavailableOther},
                     [](D d) { return platform::toString(d); });
        return SandboxStep([status](platform::Sandboxes& sb) {
            sb.analytics().setDependencyStatus(status);
            return Outcome::pass();
        });
    });
    steer("analytics latency", "analytics latency <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return SandboxStep([seconds](platform::Sandboxes& sb) {
            sb.analytics().setCheckLatency(seconds);
            return Outcome::pass();
        });
    });
    add("analytics expect event", "analytics expect event <name> [<parameter> <value>]",
        [](ArgReader& in) {
            std::string name = in.word("<name>");
            std::optional<std::pair<std::string, std::string>> parameter;
            if (in.more()) {
                std::string p = in.word("<parameter>");
                parameter.emplace(p, in.word("<value>"));
            }
            return withSandboxes([name, parameter](platform::Sandboxes& sb) {
                for (auto& e : sb.analytics().events()) {
                    if (e.name != name) continue;
                    if (!parameter || (e.parameterName == parameter->first &&
                                       e.parameterValue == parameter->second))
                        return Outcome::pass();
                }
                return Outcome::expected(
                    "the analytics event \"" + name + "\"" +
                        (parameter ? " with " + parameter->first + " = " + parameter->second
                                   : std::string()),
                    std::to_string(sb.analytics().events().size()) + " events without it");
            });
        });
    add("analytics expect no-event", "analytics expect no-event <name>", [](ArgReader& in) {
        std::string name = in.word("<name>");
        return withSandboxes([name](platform::Sandboxes& sb) {
            for (auto& e : sb.analytics().events())
                if (e.name == name)
                    return Outcome::expected("no analytics event \"" + name + "\"", "one");
            return Outcome::pass();
        });
    });
    add("analytics expect count", "analytics expect count <name> <N>", [](ArgReader& in) {
        std::string name = in.word("<name>");
        long long n = in.integer("<N>", 0);
        return withSandboxes([name, n](platform::Sandboxes& sb) {
            long long found = 0;
            for (auto& e : sb.analytics().events())
                found += e.name == name;
            return expectCount(("\"" + name + "\" events").c_str(), n, found);
        });
    });
}

// ---- remote ------------------------------------------------------------------------------

template <class F> SandboxStep remoteChange(F change) {
    return SandboxStep([change](platform::Sandboxes& sb) {
        auto s = sb.remoteConfig().settings();
        change(s);
        sb.remoteConfig().setSettings(s);
        return Outcome::pass();
    });
}

void addRemoteCommands() {
    add("remote file", "remote file <path>", [](ArgReader& in) {
        std::string name = in.word("<path>");
        return Action([name](Context& ctx) -> Outcome {
            auto* sb = sandboxes();
            if (!sb) return Outcome::fail("no sandbox services are installed in this runtime");
            // A file that does not exist is served as such: the fetch fails, as it should.
            sb->remoteConfig().setDocumentText(std::nullopt);
            sb->remoteConfig().setDocumentPath(ctx.findFile(name).value_or(fs::path(name)));
            return Outcome::pass();
        });
    });
    steer("remote json", "remote json <json>", [](ArgReader& in) {
        std::string text = in.json("<json>").dump();
        return SandboxStep([text](platform::Sandboxes& sb) {
            sb.remoteConfig().setDocumentText(text);
            return Outcome::pass();
        });
    });
    steer("remote text", "remote text \"<document>\"", [](ArgReader& in) {
        std::string text = in.word("<document>");
        return SandboxStep([text](platform::Sandboxes& sb) {
            sb.remoteConfig().setDocumentText(text);
            return Outcome::pass();
        });
    });
    steer("remote fault", "remote fault <none|network-error|throttled|cancelled>",
          [](ArgReader& in) {
              using F = platform::FetchFault;
              F fault =
                  named<F>(in, "<fault>", {F::None, F::NetworkError, F::Throttled, F::Cancelled},
                           [](F f) { return platform::toString(f); });
              return remoteChange([fault](platform::RemoteConfigSettings& s) {
                  s.fetchFault = fault;
                  s.faultReason.clear();
              });
          });
    steer("remote activate-fails", "remote activate-fails <true|false>", [](ArgReader& in) {
        bool fails = in.boolean("<true|false>");
        return remoteChange(
            [fails](platform::RemoteConfigSettings& s) { s.activateFails = fails; });
    });
    steer("remote latency", "remote latency <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return remoteChange(
            [seconds](platform::RemoteConfigSettings& s) { s.fetchLatency = seconds; });
    });
    add("remote expect fetches", "remote expect fetches <N>", [](ArgReader& in) {
        long long n = in.integer("<N>", 0);
        return withSandboxes([n](platform::Sandboxes& sb) {
            return expectCount("remote fetches", n, sb.remoteConfig().fetches());
        });
    });
}

// ---- review ------------------------------------------------------------------------------

platform::ReviewErrorCode reviewCode(ArgReader& in) {
    using R = platform::ReviewErrorCode;
    return named<R>(in, "<code>",
                    {R::NoError, R::StoreNotInstalled, R::StoreNotFound, R::NoActiveNetwork,
                     R::ErrorRequestingFlow, R::ErrorLaunchingFlow},
                    [](R r) { return platform::toString(r); });
}

template <class F> SandboxStep reviewChange(F change) {
    return SandboxStep([change](platform::Sandboxes& sb) {
        auto s = sb.review().settings();
        change(s);
        sb.review().setSettings(s);
        return Outcome::pass();
    });
}

void addReviewCommands() {
    steer("review request-error", "review request-error <code>", [](ArgReader& in) {
        auto code = reviewCode(in);
        return reviewChange([code](platform::ReviewSettings& s) { s.requestError = code; });
    });
    steer("review launch-error", "review launch-error <code>", [](ArgReader& in) {
        auto code = reviewCode(in);
        return reviewChange([code](platform::ReviewSettings& s) { s.launchError = code; });
    });
    steer("review latency", "review latency <seconds>", [](ArgReader& in) {
        double seconds = in.number("<seconds>", 0, 3600);
        return reviewChange([seconds](platform::ReviewSettings& s) {
            s.requestLatency = s.launchLatency = seconds;
        });
    });
    add("review expect shown", "review expect shown <N>", [](ArgReader& in) {
        long long n = in.integer("<N>", 0);
        return withSandboxes([n](platform::Sandboxes& sb) {
            return expectCount("store review flows shown", n, sb.review().flowsShown());
        });
    });
}

// ---- person ------------------------------------------------------------------------------

/// Makes the person's choice as a click in the window makes it; fails when nothing it could be
/// made on waits for the person.
Action personChooses(platform::PersonChoice::Kind kind, std::string unitId = {}, int stars = 0) {
    return withSandboxes([kind, unitId, stars](platform::Sandboxes& sb) {
        platform::PersonChoice choice;
        choice.kind = kind;
        choice.unitId = unitId;
        choice.stars = stars;
        std::string why;
        if (platform::answerOnScreen(sb, choice, &why)) return Outcome::pass();
        return Outcome::expected("something on screen for the person to answer with \"" +
                                     platform::toString(choice) + "\"",
                                 why);
    });
}

void addPersonCommands() {
    using K = platform::PersonChoice::Kind;
    add("person at-screen", "person at-screen <on|off>", [](ArgReader& in) {
        bool person = onOff(in, "<on|off>");
        return withSandboxes([person](platform::Sandboxes& sb) {
            sb.setPersonAtScreen(person);
            return Outcome::pass();
        });
    });
    add("person ad", "person ad <close|click>", [](ArgReader& in) {
        bool close = in.choice("<close|click>", {"close", "click"}) == "close";
        return personChooses(close ? K::CloseAd : K::ClickAd);
    });
    add("person banner click", "person banner click <unit id>",
        [](ArgReader& in) { return personChooses(K::ClickBanner, in.word("<unit id>")); });
    add("person consent", "person consent <give|refuse>", [](ArgReader& in) {
        bool give = in.choice("<give|refuse>", {"give", "refuse"}) == "give";
        return personChooses(give ? K::GiveConsent : K::RefuseConsent);
    });
    add("person review", "person review <1-5|later>", [](ArgReader& in) {
        if (in.peekPlain() == "later") {
            in.word("<1-5|later>");
            return personChooses(K::LeaveReview);
        }
        return personChooses(K::Rate, {}, static_cast<int>(in.integer("<1-5|later>", 1, 5)));
    });
}

// ---- sandbox -----------------------------------------------------------------------------

void addSandboxCommands() {
    add("sandbox mode", "sandbox mode <deterministic|background|manual>", [](ArgReader& in) {
        using M = platform::DeliveryMode;
        M mode = named<M>(in, "<mode>", {M::Deterministic, M::Background, M::Manual},
                          [](M m) { return platform::toString(m); });
        return withSandboxes([mode](platform::Sandboxes& sb) {
            sb.setDeliveryMode(mode);
            return Outcome::pass();
        });
    });
    add("sandbox deliver", "sandbox deliver <next|all>", [](ArgReader& in) {
        bool all = in.choice("<next|all>", {"next", "all"}) == "all";
        return withSandboxes([all](platform::Sandboxes& sb) {
            if (all)
                sb.deliverAll();
            else if (!sb.deliverNext())
                return Outcome::expected("an answer waiting", "none");
            return Outcome::pass();
        });
    });
    add("sandbox expect pending", "sandbox expect pending <N>", [](ArgReader& in) {
        long long n = in.integer("<N>", 0);
        return withSandboxes([n](platform::Sandboxes& sb) {
            return expectCount("answers waiting", n, static_cast<long long>(sb.pending().size()));
        });
    });
}

} // namespace

std::optional<SandboxSettings> readSandboxSettings(const fs::path& file, std::string& error) {
    registerSandboxScenarioCommands();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the sandbox settings";
        return std::nullopt;
    }
    SandboxSettings out;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        auto refuse = [&](const std::string& message) {
            error = file.string() + ":" + std::to_string(number) + ": " + message;
            return std::nullopt;
        };
        std::string_view line = scenario::detail::stripComment(raw);
        scenario::detail::WordCursor cursor(line);
        if (cursor.atEnd()) continue;
        std::string name = cursor.peekPlain(2);
        auto& table = steeringTable();
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const Steering& s) { return s.name == name; });
        if (it == table.end())
            return refuse("'" + name +
                          "' is not a setting of the sandbox services (only the ads, consent, "
                          "analytics, remote and review settings of a scenario file are)");
        scenario::detail::WordCursor::Word skipped;
        std::string ignored;
        cursor.next(skipped, ignored);
        cursor.next(skipped, ignored);
        scenario::ScriptNeeds needs;
        ArgReader reader(it->name, it->usage, cursor, needs);
        try {
            SandboxStep step = it->parser(reader);
            if (reader.more())
                reader.fail("unexpected '" + reader.word("") + "' after the arguments");
            out.steps.push_back(std::move(step));
        } catch (const scenario::ArgError& e) {
            return refuse(e.message);
        }
        std::size_t start = line.find_first_not_of(" \t");
        out.lines.emplace_back(line.substr(start == std::string_view::npos ? 0 : start));
    }
    return out;
}

bool SandboxSettings::apply(platform::Sandboxes& sb, std::string& error) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Outcome outcome = steps[i](sb);
        if (!outcome.passed()) {
            error = lines[i] + ": " + outcome.message();
            return false;
        }
    }
    return true;
}

void registerSandboxScenarioCommands() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    scenario::addScenarioSetup(installForScenario);
    addAdsCommands();
    addConsentCommands();
    addAnalyticsCommands();
    addRemoteCommands();
    addReviewCommands();
    addSandboxCommands();
    addPersonCommands();
}
