#pragma once
// Where the trees of the Extra stage's garden stand, in one tile of its
// ground (64 units across, the path on x 0, and 32 along): the scene stands
// them up there and the background art draws their roots and shade at the
// same places.

namespace qv::garden {

constexpr float kTileAlong = 32.0f;

struct Tree {
  float x, z;
  bool maple;  // else a garden pine
  float scale;
};

// Far enough from the path that no crown reaches over the gates.
constexpr Tree kTrees[] = {
    {-7.0f, 2.0f, true, 1.0f},   {8.5f, 4.5f, false, 1.0f},   {-11.5f, 7.5f, false, 1.1f}, {6.8f, 11.0f, true, 0.9f},
    {15.5f, 12.5f, false, 1.1f}, {-7.2f, 14.0f, true, 1.05f}, {12.0f, 17.0f, true, 1.1f},  {-9.5f, 20.5f, false, 0.95f},
    {7.5f, 23.0f, false, 1.0f},  {-13.0f, 26.5f, true, 1.0f}, {10.0f, 29.5f, true, 0.9f},  {-16.0f, 30.5f, false, 1.1f},
};

// A tree's front is this wide and high at scale 1, its trunk's foot at the
// middle of its lower edge.
constexpr float kTreeWidth = 5.6f, kTreeHeight = 6.0f;

}  // namespace qv::garden
