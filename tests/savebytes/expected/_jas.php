<!DOCTYPE html>
<html lang="en">
<head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>Fixture Slideshow</title>
<meta name="description" content="Fixture Slideshow - Enter: Slideshow Subtitle">
<link rel="stylesheet" type="text/css" href="_layout/fonts.css"><style type="text/css">
@import url("_layout/jas_1-col.css")
</style><style type="text/css">#thumbnails button{float:left;padding:0;margin:0;border:0;background:none;cursor:pointer;font:inherit}#thumbnails button img{display:block;height:auto}#thumbnails button:focus-visible,#fullscreen:focus-visible{outline:3px solid #1a73e8;outline-offset:-1px;box-shadow:0 0 0 5px #ffffff}#fullscreen{margin-left:8px;padding:0;border:0;background:none;font:inherit;color:inherit;cursor:pointer}@media screen and (max-width: 760px){#thumbnails button{width:calc(25% - 4px);margin:1px}#thumbnails button img{width:100%;box-sizing:border-box;margin:0}}</style>
<!--[if lt IE 9]>
<link rel="stylesheet" type="text/css" href="_layout/ie.css">
<![endif]-->
<link rel="icon" href="../../_shared/favicon.ico" type="image/ico">
</head>
<body style="font-family:Verdana">
<!--Img=gradient.jpg-->
<!--Bgr=background_gradient.jpg-->
<div id="wrapper">
<div id="pagetitle">Fixture Slideshow</div><div id="thumbnails"></div>
<div id="subtitle">
Enter: Slideshow Subtitle
</div>
<div id="copyright">
Enter: Copyright Info
</div>
<div id="legend" aria-live="polite"></div>
<div id="navigation"><a href="#" id="previous" title="Previous picture (left arrow key)">Previous</a> <span id="counter"></span> <a href="#" id="next" title="Next picture (right arrow key)">Next</a></div>
<div id="image"><img id="slide" src="_jas_img/m_winter.jpg" srcset="_jas_img/m_winter.jpg 8w" sizes="(max-width: 760px) calc(100vw - 16px), 8px" width="8" height="6" alt="Snow on the fjord." fetchpriority="high"></div>
<div id="autostop"><a href="#" id="autoStop" title="Play or stop the slideshow">Auto</a><button type="button" id="fullscreen" title="Full screen (F key)">Full screen</button></div>
<noscript>
<p class="noscript">This slideshow needs JavaScript to show its pictures.</p>
</noscript>
</div>
<!-- Slideshow page made with Pelmark -->
<?php if (is_file("_jas_img/_jas_img.js")) { ?><script type="text/javascript" src="_jas_img/_jas_img.js"></script><?php } ?><script type="text/javascript" src="_jas.js"></script>
<script type="text/javascript">
if (window.jasSlideshow) {
jasSlideshow.start();
}
</script>
</body>
</html>
