/*
 * Hands the command line to GameApp::Main and returns its exit code.
 */
#include "game/app/GameApp.h"

int main(int argc, char** argv) {
    return quorvex::GameApp::Main(argc, argv);
}
