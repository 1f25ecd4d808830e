#pragma once
// The 3D plots loaded on first use. The program starts without VTK's libraries; the 3D module
// (VTK's sources and pipelines) is loaded when a document first makes 3D sources or a view
// first makes a 3D pipeline. A module that cannot be loaded is reported once; the 3D plots
// then stay down and the rest of the program goes on.
#include <QSurfaceFormat>
#include <string>

// The default surface format the 3D plots' OpenGL widgets need, set before the application
// exists: OpenGL 3.2 core, double-buffered, 8 bits a colour channel and alpha, 8 bits of depth.
QSurfaceFormat Plot3DSurfaceFormat();

// Installs the sources and pipelines that load the module at modulePath when first used.
void InstallDeferred3DPlots(const std::string& modulePath);
