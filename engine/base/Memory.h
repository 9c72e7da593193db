#pragma once

namespace engine {

// Hands the heap's free pages back to the system. The allocator keeps what
// was freed for later use, and after a scene's pictures (megabytes each) are
// let go, the holes they leave would otherwise stay resident for the rest of
// the run. Cheap enough for a scene change or a released drawing target; not
// for every frame.
void returnFreedMemory();

}  // namespace engine
