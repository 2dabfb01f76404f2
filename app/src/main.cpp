// Orvessa's entry point: creates the window, the GPU context, the GUI, the node view, the camera
// controller and the 3D view, runs the frame loop until the window is closed, and tears down in the
// reverse order of what depends on what. A project file named on the command line is opened at start.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <imgui.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "camera/camera.h"
#include "camera/camera_controller.h"
#include "command_line/commands.h"
#include "drawable_gpu/gpu_drawables.h"
#include "file/data_folder.h"
#include "frame/frame_pacer.h"
#include "glfw/glfw_factory.h"
#include "gui/gui_renderer.h"
#include "node/node_view.h"
#include "node/ui_wake.h"
#include "object_program/object_program.h"
#include "texture_program/texture_exporter.h"
#include "webgpu/wgpu_context.h"
#include "window/dpi_handler.h"
#include "window/window_input.h"

namespace {

// Process-wide objects. Those below exist before main; the owning pointers are filled by main. Static
// objects go in reverse order after main: the GPU context (surface, queue, device) before the window
// its surface presents to.
Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
norvale::glfw::GLFWFactory windowFactory;
norvale::webgpu::WGPUContext context;

// The uploads of what is drawn; outlives every node (a texture save may be rendering) and the 3D view.
std::unique_ptr<GpuDrawables> gpuDrawables;
std::unique_ptr<NodeView> nodeView;
std::unique_ptr<CameraController> cameraController;
std::unique_ptr<norvale::ObjectProgram> objectProgram;
gui::GuiRenderer guiRenderer;
FramePacer framePacer;
std::uint64_t eventsSeen = 0;
std::string shownTitle = "Orvessa";
// The close button raised a question; its popup needs the frames an event brings.
bool closeAsked = false;

struct Icon {
  unsigned width = 0;
  unsigned height = 0;
  unsigned char* pixels = nullptr;
  unsigned error = 0;
  ~Icon() { std::free(pixels); }
};

// Whether the user holds a mouse button or a key: drags, orbits and key repeats follow it frame by frame.
bool buttonOrKeyDown() {
  const ImGuiIO& io = ImGui::GetIO();
  return std::any_of(std::begin(io.MouseDown), std::end(io.MouseDown), [](bool down) { return down; }) ||
         std::any_of(std::begin(io.KeysDown), std::end(io.KeysDown), [](bool down) { return down; });
}

NextFrame frame() {
  const std::uint64_t revision = nodeView->graph().revision();
  context.processEvents();
  guiRenderer.newFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  nodeView->evaluate();
  nodeView->draw();
  ImGui::Render();
  objectProgram->setDrawable(nodeView->selectedDrawable());
  objectProgram->frame();
  // The title names the project and marks unsaved changes; set only when it changes.
  if (std::string title = nodeView->windowTitle(); title != shownTitle) {
    glfwSetWindowTitle(windowFactory.getWindow(), title.c_str());
    shownTitle = std::move(title);
  }
  // "Save" or "Discard" answered the question the close button raised.
  if (nodeView->closeApproved()) {
    glfwSetWindowShouldClose(windowFactory.getWindow(), GLFW_TRUE);
  }
  // Key events held back from this frame go to the GUI now, for the next one to read.
  WindowInput& input = WindowInput::get();
  input.endFrame();

  FrameDemand demand;
  demand.newEvents = input.eventCount() != eventsSeen || std::exchange(closeAsked, false);
  eventsSeen = input.eventCount();
  demand.heldInput = input.hasPendingInput();
  demand.buttonOrKeyDown = buttonOrKeyDown();
  demand.editorBusy = nodeView->editorNeedsFrames();
  demand.graphChanged = nodeView->graph().revision() != revision;
  const auto now = FrameDemand::Clock::now();
  demand.nextChange = nodeView->graph().nextChange(now);
  for (const auto due : {nodeView->nextRecoveryCopy(), nodeView->nextOpeningFrame(now)}) {
    if (due && (!demand.nextChange || *due < *demand.nextChange)) {
      demand.nextChange = due;
    }
  }
  return framePacer.next(demand, now);
}

// A command ("orvessa run ...") runs without a window. Its standard output carries only the command's
// own result: the diagnostics the loaders and the texture export print go to the error stream.
int runWithoutWindow(std::span<const std::string> args) {
  std::cout.flush();
  const int result = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  std::ostringstream out;
  CommandEnvironment environment;
  environment.program = std::filesystem::read_symlink("/proc/self/exe");
  environment.startGpu = [] {
    // Without a display, Mesa's EGL must be told to render without one.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("EGL_PLATFORM", "surfaceless", 0);
    }
    if (!context.initOffscreen()) {
      return OffscreenGpu{};
    }
    gpuDrawables = std::make_unique<GpuDrawables>(context);
    return OffscreenGpu{[](StatusMessage& status) -> std::unique_ptr<ITextureSaver> {
                          return std::make_unique<TextureExporter>(&context, *gpuDrawables, 512, &status);
                        },
                        [] { context.processEvents(); }};
  };
  const int code = runCommand(args, out, std::cerr, environment);
  gpuDrawables.reset();
  std::cout.flush();
  dup2(result, STDOUT_FILENO);
  close(result);
  std::cout << out.str() << std::flush;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (isCommand(args)) {
    return runWithoutWindow(args);
  }
  if (argc > 2) {
    std::cout << "Usage: orvessa [project.orvessa] (orvessa --help lists the commands)" << std::endl;
    return EXIT_FAILURE;
  }
  const std::filesystem::path iconPath = dataFolder() / "icon.png";
  Icon icon;
  icon.error = lodepng_decode32_file(&icon.pixels, &icon.width, &icon.height, iconPath.c_str());

  if (!windowFactory.createWindow(800, 600, "Orvessa")) {
    std::cout << "Could not create the window: is an X display available (DISPLAY)?" << std::endl;
    return EXIT_FAILURE;
  }
  if (icon.error != 0) {
    std::cout << "Could not load app icon: " << lodepng_error_text(icon.error) << std::endl;
  } else {
    windowFactory.setIcon(static_cast<int>(icon.width), static_cast<int>(icon.height), icon.pixels);
  }

  // Simulation workers wake the loop, which sleeps while nothing changes, when they have a new state.
  setUiWakeHook(&norvale::glfw::GLFWFactory::postEmptyEvent);
  WindowInput& input = WindowInput::create(windowFactory.getWindow());
  gpuDrawables = std::make_unique<GpuDrawables>(context);
  // Texture exporters are made with their nodes, which the view creates once the context is ready.
  const auto textureSaver = [](StatusMessage& status) -> std::unique_ptr<ITextureSaver> {
    return std::make_unique<TextureExporter>(&context, *gpuDrawables, 512, &status);
  };
  nodeView = std::make_unique<NodeView>(NodeMenuContext{&camera, &input, textureSaver});
  cameraController = std::make_unique<CameraController>(
      camera, input, ViewportRatios{NodeView::paramsWidthRatio, NodeView::nodesHeightRatio}, 60.0f, 0.1f, 100.0f,
      0.01f);
  objectProgram = std::make_unique<norvale::ObjectProgram>(context, *gpuDrawables, camera, input);

  windowFactory.maximize();
  // Maximising is asynchronous under a window manager: publish the size the window has now, so every
  // observer starts from a real size; the maximised size follows as an ordinary resize.
  input.publishCurrentSize();

  const norvale::core::NativeWindowHandle handle = windowFactory.getNativeHandle();
  const bool ready = context.init({handle.display, handle.window}, static_cast<std::uint32_t>(windowFactory.getWidth()),
                                  static_cast<std::uint32_t>(windowFactory.getHeight()));
  if (ready) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    // A blinking text cursor would need frames while the program is otherwise idle.
    ImGui::GetIO().ConfigInputTextCursorBlink = false;
    DpiHandler::create();
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOther(windowFactory.getWindow(), true);
    input.paceKeysForGui();
    guiRenderer.init(context, 3, context.getSwapChainFormat());
    nodeView->init();
    if (argc == 2 && !nodeView->openProject(argv[1])) {
      std::cout << nodeView->projectMessage() << std::endl;
    }
    nodeView->offerRecovery();
    objectProgram->init(nullptr);
    objectProgram->setGuiRecorder([](WGPURenderPassEncoder pass, std::uint32_t width, std::uint32_t height) {
      guiRenderer.render(ImGui::GetDrawData(), pass, width, height);
    });
    // The close button does not throw unsaved work away: the view asks first.
    glfwSetWindowCloseCallback(windowFactory.getWindow(), [](GLFWwindow* window) {
      if (!nodeView->requestClose()) {
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        closeAsked = true;
      }
    });
    windowFactory.show();
    windowFactory.run(frame);
  } else {
    std::cout << "Could not start the GPU: no usable WebGPU adapter, device or window surface." << std::endl;
  }

  if (ready) {
    guiRenderer.shutdown();
    ImGui_ImplGlfw_Shutdown();
  }
  objectProgram->release();
  nodeView->release();
  if (ready) {
    DpiHandler::destroy();
  }
  objectProgram.reset();
  cameraController.reset();
  nodeView.reset();
  gpuDrawables.reset();
  // Every worker has been joined with its node.
  setUiWakeHook(nullptr);
  if (ready) {
    ImGui::DestroyContext();
  }
  WindowInput::destroy();
  return ready ? EXIT_SUCCESS : EXIT_FAILURE;
}
