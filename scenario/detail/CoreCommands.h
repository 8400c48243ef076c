// The runner's own commands, grouped by file; registered into the table when it is first used.
#pragma once

namespace scenario::detail {

void registerCoreCommands();
/// project, store fresh, load, frames, seconds, step, timescale, clock, focus, pause,
/// lowmemory, seed, restart.
void registerSetupCommands();
/// click, call, set, activate, deactivate, trigger enter/exit, collide, pref set/delete.
void registerActingCommands();
/// key down/up, axis, drag.
void registerInputCommands();
/// expect ..., mark.
void registerExpectCommands();
/// screen, orientation, reachability, click/press/release/drag at, expect rect/screen/
/// reachability/touched.
void registerScreenCommands();
/// animator set, expect animator, expect animator-state, expect material, expect texture-offset.
void registerRenderCommands();

} // namespace scenario::detail
