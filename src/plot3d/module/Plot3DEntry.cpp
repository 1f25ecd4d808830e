// The entry of the 3D plot module: the program calls it once, after loading the module, to
// install the VTK sources and pipelines.
#include "plot3d/CVTKpipelineBase.h"

extern "C" __attribute__((visibility("default"))) void vnk_install_3d_plots() { Install3DPlots(); }
