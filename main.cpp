#include "engine/log.h"

int main(int argc, char** argv) {
  eng::Log::Info("Quorvane starting");
  return 0;
}
