#include "record/node_application.h"

namespace nodapex {

NodeApplication application;

}  // namespace nodapex
