#pragma once
// The renderer's access to what the 2D layer collected this frame.
namespace engine {
class QuadBatch;
QuadBatch& UiBatch();
}  // namespace engine
