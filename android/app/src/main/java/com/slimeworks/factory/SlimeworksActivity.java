package com.slimeworks.factory;

import android.os.Bundle;
import com.slimeworks.ads.AdBridges;
import org.libsdl.app.SDLActivity;

/** SDL's activity runs the game's SDL_main; the two ad networks are handed over before it starts. */
public class SlimeworksActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);  // loads the libraries; JNI_OnLoad starts the bridges
        AdBridges.install(new AdmobSdkNetwork(this), new VideoSdkNetwork(this));
    }
}
