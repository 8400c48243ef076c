#include "scenario/navigation/NavigationScenarioCommands.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "scenario/Commands.h"

#include <sstream>
#include <string>

namespace {

/// The agent on the object at `path`, or a failure naming what is missing.
engine::NavMeshAgent* agentAt(scenario::Context& ctx, const std::string& path,
                              scenario::Outcome& failure) {
    engine::GameObject* o = ctx.object(path);
    if (!o) {
        failure = scenario::Outcome::fail("no object at " + path);
        return nullptr;
    }
    auto* agent = o->getComponent<engine::NavMeshAgent>();
    if (!agent) failure = scenario::Outcome::fail(path + " has no NavMeshAgent");
    return agent;
}

} // namespace

void registerNavigationScenarioCommands() {
    scenario::addScenarioCommand("navigation destination",
                                 "navigation destination <path> <x> <y> <z>",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     std::string path = in.path("<path>");
                                     float x = static_cast<float>(in.number("<x>"));
                                     float y = static_cast<float>(in.number("<y>"));
                                     float z = static_cast<float>(in.number("<z>"));
                                     return [path, x, y, z](scenario::Context& ctx) {
                                         scenario::Outcome failure = scenario::Outcome::pass();
                                         engine::NavMeshAgent* agent = agentAt(ctx, path, failure);
                                         if (!agent) return failure;
                                         // A refused destination is the agent's own business: it
                                         // logs a warning.
                                         agent->SetDestination({x, y, z});
                                         return scenario::Outcome::pass();
                                     };
                                 });
    scenario::addScenarioCommand(
        "navigation expect remaining", "navigation expect remaining <path> <min> <max>",
        [](scenario::ArgReader& in) -> scenario::Action {
            std::string path = in.path("<path>");
            double low = in.number("<min>", 0);
            double high = in.number("<max>", low);
            return [path, low, high](scenario::Context& ctx) {
                scenario::Outcome failure = scenario::Outcome::pass();
                engine::NavMeshAgent* agent = agentAt(ctx, path, failure);
                if (!agent) return failure;
                std::ostringstream want, found;
                want << "a remaining distance from " << low << " to " << high;
                if (agent->pathPending())
                    return scenario::Outcome::expected(want.str(), "a path pending");
                double d = agent->remainingDistance();
                if (d >= low - 1e-4 && d <= high + 1e-4) return scenario::Outcome::pass();
                found << d << (agent->hasPath() ? "" : " (no path)");
                return scenario::Outcome::expected(want.str(), found.str());
            };
        });
}
